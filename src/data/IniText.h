#pragma once
// The settings file's text in the INI form that QSettings writes, read and changed in memory from the
// bytes on disk. QSettings itself is never given the file: it keeps one parse of each file per process
// and takes it for current as long as the file's size and time of change are those it noted after
// reading the bytes, so a file another workstation replaced just between the two kept its old parse (a
// key written by another first start went unseen). A parse of the bytes just read cannot go stale, and it
// needs no file anywhere else, so the settings are read whatever folder is full or read-only.
//
// The rules are QSettings' own for what this program stores: sections and keys (with their % escapes),
// comments after ";", values quoted or not, with backslash escapes, a comma outside quotes making a list
// (which reads as no text), the "@" forms of typed values; a key given twice counts with its last line.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace data {

class IniText {
public:
    explicit IniText(const QByteArray& bytes);

    // The text QSettings' value("section/key").toString() gives for these bytes; empty when the
    // section has no such key.
    QString value(const QString& section, const QString& key) const;

    // False where QSettings reports a format error on reading those sections: a section heading without
    // its closing bracket anywhere in the text, or a line without "=" in one of the sections ("" names
    // the part before the first heading, and [General]).
    bool readable(const QStringList& sections) const;

    // The bytes with the key's value set, written as QSettings writes a text: in place of the value on
    // the key's last line, else on a line of its own under the section's heading, else in a section
    // added at the end. Every other byte (comments, order, line ends) stays as it was.
    QByteArray withValue(const QString& section, const QString& key, const QString& value) const;

private:
    struct Line {
        QString section;         // "" before the first heading and under [General]
        QString key;             // unescaped; empty for a heading
        qsizetype start = 0;     // offsets in m_bytes
        qsizetype end = 0;       // where the line ends: a line break, a ";" or the end of the text
        qsizetype equals = -1;   // the "=" of a key's line; -1 for a heading or a line without one
        bool heading = false;
    };
    const Line* lastLineOf(const QString& section, const QString& key) const;
    QByteArray lineBreak() const;

    QByteArray m_bytes;
    std::vector<Line> m_lines;
    bool m_headingUnclosed = false;
};

}   // namespace data
