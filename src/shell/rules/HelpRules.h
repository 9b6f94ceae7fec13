#pragma once
// The help texts: one topic per screen, read from the help database, which the program never writes.

#include "data/Database.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace shell {

struct HelpTopic {
    int number = 0;       // the screen's help number (F1)
    QString screenName;   // the title: the heading and the screen's node in the tree
    QString details;      // the text, plain
    QString group;        // the heading of the screen's group
};

// One top node of the help tree and the titles under it, in the order of the help numbers.
struct HelpGroup {
    QString heading;
    QStringList screenNames;
};

// Opens the help database of the folder; throws data::DbError naming the file when it is missing or
// cannot be read. Nothing is created or written.
void OpenHelpDatabase(data::Database& db, const QString& folder, const QString& key);

std::optional<HelpTopic> HelpTopicByNumber(data::Database& db, int number);
// The topic whose title is the given one, trimmed, without regard to case.
std::optional<HelpTopic> HelpTopicByName(data::Database& db, const QString& screenName);

// The topics in the order of their help numbers; a new group starts wherever the heading changes.
std::vector<HelpGroup> HelpTree(data::Database& db);

}   // namespace shell
