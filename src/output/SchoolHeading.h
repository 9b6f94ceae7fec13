#pragma once
// The school's three heading lines that every printed report and every exported workbook carries. The
// screen that prints or exports reads them (modVaviDizer::LoadSchoolDetails) and passes them in: the
// output layer never reads the database or the shared state for them.

#include <QString>

namespace output {

struct SchoolHeading {
    QString name;      // the school's name
    QString address;   // Address1 "," Address2
    QString city;      // CityName "," StateName "-" Pincode
};

}   // namespace output
