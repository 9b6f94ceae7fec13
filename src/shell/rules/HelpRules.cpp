/*
 * Reads help topics from the help database's VaviDizerDetails table. Every query shares one column
 * list, and firstTopic turns the first row of a result into a HelpTopic, or into nothing when no
 * row matches.
 */
#include "shell/rules/HelpRules.h"

#include "data/DatabaseFiles.h"

namespace shell {

namespace {
const QString kSelectTopic =
    QStringLiteral("SELECT Scrno, ScreenName, Details, ScreenGroup FROM VaviDizerDetails ");

std::optional<HelpTopic> firstTopic(const data::Rows& rows) {
    if (rows.empty())
        return std::nullopt;
    const data::Row& r = rows.front();
    return HelpTopic{r.toInt(0), r.toText(1), r.toText(2), r.toText(3)};
}
}   // namespace

void OpenHelpDatabase(data::Database& db, const QString& folder, const QString& key) {
    data::openDatabase(db, data::DatabaseKind::Help, folder, key);
}

std::optional<HelpTopic> HelpTopicByNumber(data::Database& db, int number) {
    // The number is bound as a parameter, so a number with no topic gives an empty result and
    // std::nullopt.
    return firstTopic(db.select(kSelectTopic + QStringLiteral("WHERE Scrno=?"), {number}));
}

std::optional<HelpTopic> HelpTopicByName(data::Database& db, const QString& screenName) {
    return firstTopic(
        db.select(kSelectTopic + QStringLiteral("WHERE upper(ScreenName)=upper(?) ORDER BY Scrno"),
                  {screenName.trimmed()}));
}

std::vector<HelpGroup> HelpTree(data::Database& db) {
    std::vector<HelpGroup> groups;
    for (const data::Row& r : db.select(kSelectTopic + QStringLiteral("ORDER BY Scrno"))) {
        const QString heading = r.toText(3);
        // Groups are runs of rows in help-number order, not distinct headings: headings A, B, A
        // give three groups, with A appearing twice.
        if (groups.empty() || groups.back().heading != heading)
            groups.push_back(HelpGroup{heading, {}});
        groups.back().screenNames << r.toText(1);
    }
    return groups;
}

}   // namespace shell
