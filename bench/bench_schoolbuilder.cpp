// How long the school builder takes to write schools of growing size into a fresh database, each in
// one transaction. Prints one line per size: rows written and milliseconds.

#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    struct Size {
        int teachers, classes, divisions;
        double share;
    };
    for (const Size& s : {Size{40, 8, 2, 0.8}, Size{120, 20, 3, 0.9}, Size{300, 40, 4, 0.9}}) {
        testing::TestDatabase t;
        const auto start = std::chrono::steady_clock::now();
        const int rows = testing::SchoolBuilder(t.db())
                             .week(6, 8, 8)
                             .subjects(16)
                             .teachers(s.teachers)
                             .classes(s.classes, s.divisions)
                             .allotRandomly(s.share, 1)
                             .build();
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("school of %4d teachers, %3d classes x %d: %6d rows in %8.1f ms\n", s.teachers, s.classes,
                    s.divisions, rows, ms);
    }
    return 0;
}
