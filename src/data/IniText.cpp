/*
 * Reads the bytes of a settings text in QSettings' INI form into a list of lines, each with its
 * byte offsets, its section and its unescaped key, so that one value can be read or rewritten
 * while every other byte stays as it was. The constructor skips a UTF-8 byte order mark, walks the
 * text with nextLine and carries the current section from heading to heading. Both value and
 * withValue find the key's last line through lastLineOf. value decodes the bytes after its "="
 * with valueOf; withValue splices in escapedValue's output there, or inserts a new entry under the
 * section's heading or in a new section at the end. Offsets in each Line count from the start of
 * m_bytes, mark included, so they apply to m_bytes directly.
 */
#include "data/IniText.h"

#include <QByteArrayView>
#include <QDataStream>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVariant>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace data {

namespace {

bool isBreak(char c) { return c == '\n' || c == '\r'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || isBreak(c); }

// Returns -1 for a character that is not a digit of `base`: with base 8, '8' gives 8, which is not
// below 8, so -1; with base 16, 'F' gives 15.
int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Offsets into the view given to nextLine (after the byte order mark); `end` is exclusive, and
// `equals` is the first "=" outside quotes, or -1.
struct Span {
    qsizetype start;
    qsizetype end;
    qsizetype equals;
};

// The next line from `pos`, split as QSettings splits an INI text: blanks and empty lines before it are
// skipped, and so is a line that begins with ";" (a comment). A line ends at a line break, or at a ";"
// that begins a comment after it; inside quotes neither ends it, and a backslash takes the character
// after it (a line break too) into the line.
std::optional<Span> nextLine(QByteArrayView text, qsizetype& pos) {
    const qsizetype size = text.size();
    qsizetype start = pos;
    while (start < size && isBlank(text[start]))
        ++start;
    qsizetype equals = -1;
    bool inQuotes = false;
    qsizetype i = start;
    while (i < size) {
        const char c = text[i++];
        if (c == '=') {
            if (!inQuotes && equals < 0)
                equals = i - 1;
        } else if (isBreak(c)) {
            // A line break as the line's first character is stepped over instead of ending an
            // empty line.
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                // The break is left for the next call, whose blank skipping passes over it.
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char next = text[i++];
                // A backslash before a CR LF or LF CR pair takes both characters into the line, so
                // an escaped break of either form joins the two lines.
                if (i < size && isBreak(next) && isBreak(text[i]) && text[i] != next)
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            // A ";" as the line's first character makes the whole rest of that line a comment. The
            // comment and the blanks after it are skipped, and the line starts again past them.
            if (i == start + 1) {
                while (i < size && !isBreak(text[i]))
                    ++i;
                while (i < size && isBlank(text[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                // A ";" later in the line ends it before the comment; the next call starts at that
                // ";" and skips it as a comment line.
                --i;
                break;
            }
        }
    }
    pos = i;
    // This happens only when nothing but blanks and comments remain, because every other path
    // through the loop leaves at least one character between start and i.
    if (i == start)
        return std::nullopt;
    return Span{start, i, equals};
}

// A section's or key's name: "\" stands for "/", "%XX" and "%UXXXX" for the character of that code.
QString unescapedName(QByteArrayView escaped) {
    // The bytes are decoded as UTF-8 first, so the % escapes work on characters, not on bytes.
    const QString text = QString::fromUtf8(escaped);
    QString name;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (c == u'%' && i + 1 < text.size()) {
            const bool wide = text[i + 1] == u'U';
            // For "%U00E9", first is i+2 and digits is 4, giving code 0xE9; for "%2F", first is
            // i+1 and digits is 2, giving "/".
            const qsizetype first = i + (wide ? 2 : 1), digits = wide ? 4 : 2;
            bool ok = false;
            const ushort code =
                first + digits <= text.size() ? QStringView(text).sliced(first, digits).toUShort(&ok, 16) : 0;
            // Too few characters or a non-hex digit leaves ok false, and the "%" is kept as a
            // character of its own.
            if (ok) {
                name += QChar(code);
                i = first + digits;
                continue;
            }
        }
        name += c;
        ++i;
    }
    return name;
}

// Works on UTF-16 units, so "a b/c" becomes "a%20b\c", and a character outside the BMP becomes two
// %U escapes that unescapedName puts back together.
QByteArray escapedName(const QString& name) {
    QByteArray escaped;
    for (const QChar c : name) {
        const char16_t code = c.unicode();
        if (code == u'/')
            escaped += '\\';
        else if ((code < 0x80 && std::isalnum(int(code))) || code == u'_' || code == u'-' || code == u'.')
            escaped += char(code);
        else if (code <= 0xff)
            escaped += '%' + QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
        else
            escaped += "%U" + QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
    }
    return escaped;
}

// A value as QSettings turns the text of one into a typed value: "@@" stands for "@", and the "@"
// forms it writes for values other than text give those values.
QVariant typedValue(const QString& text) {
    // Text not starting with "@" is returned as it is, without trimming.
    if (!text.startsWith(u'@'))
        return text;
    if (text.endsWith(u')')) {
        // Without any "(", open is -1 and form is empty, so none of the forms match and the code
        // falls through to the "@@" check.
        const qsizetype open = text.indexOf(u'(');
        const QStringView inside = QStringView(text).sliced(open + 1).chopped(1);
        const QStringView form = QStringView(text).first(open + 1);
        if (form == u"@ByteArray(")
            return inside.toLatin1();
        if (form == u"@String(")
            return inside.toString();
        if (form == u"@Variant(" || form == u"@DateTime(") {
            QByteArray bytes = QStringView(text).sliced(open + 1).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(form == u"@Variant(" ? QDataStream::Qt_4_0 : QDataStream::Qt_5_6);
            QVariant value;
            stream >> value;
            return value;
        }
        const QList<QStringView> numbers = inside.split(u' ');
        // A part that is not a number reads as 0.
        const auto at = [&](int i) { return numbers[i].toInt(); };
        if (form == u"@Rect(" && numbers.size() == 4)
            return QRect(at(0), at(1), at(2), at(3));
        if (form == u"@Size(" && numbers.size() == 2)
            return QSize(at(0), at(1));
        if (form == u"@Point(" && numbers.size() == 2)
            return QPoint(at(0), at(1));
        if (text == u"@Invalid()")
            return {};
    }
    // "@@x" gives "@x"; an "@" form not known here, such as "@Foo(1)", is returned unchanged.
    if (text.startsWith(u"@@"))
        return text.sliced(1);
    return text;
}

// If any part starts with a single "@", every part goes through typedValue and the result is a
// QVariantList. Otherwise the result is a QStringList, with a doubled "@" at the start of a part
// halved.
QVariant listValue(const QStringList& parts) {
    QStringList texts;
    for (const QString& part : parts) {
        if (part.startsWith(u"@@")) {
            texts << part.sliced(1);
        } else if (part.startsWith(u'@')) {
            QVariantList values;
            for (const QString& each : parts)
                values << typedValue(each);
            return values;
        } else {
            texts << part;
        }
    }
    return texts;
}

// The text after a key's "=", read as QSettings reads it: blanks around it dropped (not those inside
// quotes or made by an escape), quotes removed, backslash escapes as in C (\xHH.. and octal too; a
// backslash before a line break joins the lines; before any other character it is dropped), and a
// comma outside quotes splitting it into a list.
QVariant valueOf(QByteArrayView raw) {
    static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                           {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                           {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text;
    QStringList parts;
    bool isList = false, inQuotes = false, quoted = false, ended = false;
    const qsizetype size = raw.size();
    qsizetype i = 0;
    // Blanks that came from escapes or from inside quotes lie before `keep`, so dropBlanks never
    // removes them.
    qsizetype keep = 0;   // the blanks of `text` before this are its own
    const auto skipBlanks = [&] {
        while (i < size && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        keep = text.size();
    };
    const auto dropBlanks = [&] {
        // A part that had quotes keeps all its blanks.
        while (!quoted && text.size() > keep && (text.back() == u' ' || text.back() == u'\t'))
            text.chop(1);
    };
    skipBlanks();
    while (i < size && !ended) {
        const char c = raw[i];
        if (c == '\\') {
            // A backslash as the last byte adds nothing and ends the value.
            if (++i == size) {
                ended = true;
                break;
            }
            const char e = raw[i++];
            const auto simple = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                             [e](const char* pair) { return pair[0] == e; });
            const int base = e == 'x' ? 16 : 8;
            if (simple != std::end(kEscapes)) {
                text += QLatin1Char((*simple)[1]);
            } else if (e == 'x' && i == size) {
                ended = true;
            } else if ((e == 'x' && digitValue(raw[i], 16) >= 0) || digitValue(e, 8) >= 0) {
                char16_t code = e == 'x' ? 0 : char16_t(digitValue(e, 8));
                for (; i < size && digitValue(raw[i], base) >= 0; ++i)
                    code = char16_t(code * base + digitValue(raw[i], base));
                text += QChar(code);
                ended = i == size;
            } else if (isBreak(e) && i < size && isBreak(raw[i]) && raw[i] != e) {
                ++i;
            }
            keep = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            // Blanks between a closing quote and what follows are skipped.
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            // Each comma outside quotes closes one part: its trailing blanks are trimmed, and the
            // next part's quoted state starts afresh.
            dropBlanks();
            isList = true;
            parts << text;
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            // Copies plain bytes up to the next backslash, quote or comma. Inside quotes a comma
            // comes here as c and so is kept in the text.
            qsizetype j = i + 1;
            while (j < size && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            text += utf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    // A value that ends inside an escape keeps the blanks before it.
    if (!ended)
        dropBlanks();
    // A single value goes to typedValue; with a comma the last part is added and the parts go to
    // listValue.
    if (!isList)
        return typedValue(text);
    parts << text;
    return listValue(parts);
}

// A text as QSettings writes a value: "@" doubled at its start, control characters, quotes and
// backslashes escaped, and the whole quoted where it holds ";", "," or "=" or begins or ends with a blank.
QByteArray escapedValue(const QString& value) {
    // "@x" is written "@@x", so that typedValue reads it back as text and not as a typed form.
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray escaped;
    bool quote = false, afterNumber = false;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        quote = quote || code == u';' || code == u',' || code == u'=';
        // A hex digit right after a \x or \0 escape would be read as part of it.
        if (afterNumber && code < 0x80 && digitValue(char(code), 16) >= 0) {
            // afterNumber stays set, so each hex digit in a run, as in "\0" followed by "12", is
            // written as its own \x escape.
            escaped += "\\x" + QByteArray::number(code, 16);
            continue;
        }
        afterNumber = false;
        static constexpr char kNamed[] = "\a\b\f\n\r\t\v";
        static constexpr char kLetters[] = "abfnrtv";
        // The test code > 0 is needed because strchr also finds the string's terminating zero.
        if (const char* named = code > 0 && code < 0x20 ? std::strchr(kNamed, char(code)) : nullptr) {
            escaped += '\\';
            escaped += kLetters[named - kNamed];
        } else if (code == 0) {
            escaped += "\\0";
            afterNumber = true;
        } else if (code == u'"' || code == u'\\') {
            escaped += '\\';
            escaped += char(code);
        } else if (code < 0x20) {
            // Other control characters are written as lowercase hex, for example 0x1b as "\x1b".
            escaped += "\\x" + QByteArray::number(code, 16);
            afterNumber = true;
        } else {
            escaped += utf8(QStringView(&c, 1));
        }
    }
    // For example, "a,b" is written "\"a,b\"", and " a" is written "\" a\"".
    if (quote || escaped.startsWith(' ') || escaped.endsWith(' '))
        return '"' + escaped + '"';
    return escaped;
}

}   // namespace

IniText::IniText(const QByteArray& bytes) : m_bytes(bytes) {
    const qsizetype bom = m_bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    const QByteArrayView text = QByteArrayView(m_bytes).sliced(bom);
    QString section;
    qsizetype pos = 0;
    while (const std::optional<Span> span = nextLine(text, pos)) {
        const QByteArrayView body = text.sliced(span->start, span->end - span->start);
        Line line;
        line.start = bom + span->start;
        line.end = bom + span->end;
        if (body.startsWith('[')) {
            qsizetype close = body.indexOf(']');
            // An unclosed heading takes the rest of the line as its name and makes readable return
            // false.
            if (close < 0) {
                m_headingUnclosed = true;
                close = body.size();
            }
            const QByteArrayView name = body.sliced(1, close - 1).trimmed();
            // "[General]", in any case, names the part before the first heading (""). "[%General]"
            // names a section that is really called "General".
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                section = unescapedName(name);
            line.heading = true;
        } else if (span->equals >= 0) {
            line.equals = bom + span->equals;
            // A line with an "=" that is not a heading is a key line. The key is the trimmed text
            // before the first "=" outside quotes.
            line.key = unescapedName(text.sliced(span->start, span->equals - span->start).trimmed());
        }
        // Lines without "=" keep their section as well, since readable looks for them.
        line.section = section;
        m_lines.push_back(line);
    }
}

// Searching from the end makes the last of several lines for the same key the one that counts.
const IniText::Line* IniText::lastLineOf(const QString& section, const QString& key) const {
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line)
        if (line->equals >= 0 && line->section == section && line->key == key)
            return &*line;
    return nullptr;
}

QString IniText::value(const QString& section, const QString& key) const {
    const Line* line = lastLineOf(section, key);
    if (!line)
        return {};
    // Decodes the bytes from after "=" up to the line's end, which lies before any ";" comment.
    return valueOf(QByteArrayView(m_bytes).sliced(line->equals + 1, line->end - line->equals - 1)).toString();
}

bool IniText::readable(const QStringList& sections) const {
    if (m_headingUnclosed)
        return false;
    for (const Line& line : m_lines)
        if (!line.heading && line.equals < 0 && sections.contains(line.section))
            return false;
    return true;
}

// CR LF is used as soon as it appears anywhere in the text.
QByteArray IniText::lineBreak() const { return m_bytes.contains("\r\n") ? "\r\n" : "\n"; }

QByteArray IniText::withValue(const QString& section, const QString& key, const QString& value) const {
    QByteArray bytes = m_bytes;
    if (const Line* line = lastLineOf(section, key))
        return bytes.replace(line->equals + 1, line->end - line->equals - 1, escapedValue(value));
    const QByteArray entry = escapedName(key) + '=' + escapedValue(value) + lineBreak();
    // When a section has several headings, the entry goes under the last of them.
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line) {
        if (!line->heading || line->section != section)
            continue;
        // On the line after the heading's own.
        qsizetype at = line->end;
        // A heading's line may end at a ";" comment, so the code walks on to the line break.
        while (at < bytes.size() && !isBreak(bytes[at]))
            ++at;
        if (at == bytes.size())
            return bytes + lineBreak() + entry;
        // Steps past a CR LF or LF CR pair as one break, so the entry starts on the next line.
        at += at + 1 < bytes.size() && isBreak(bytes[at + 1]) && bytes[at + 1] != bytes[at] ? 2 : 1;
        return bytes.insert(at, entry);
    }
    // The text is made to end with a break, and a blank line is put before the new section. Empty
    // bytes get just the heading and the entry.
    if (!bytes.isEmpty() && !isBreak(bytes.back()))
        bytes += lineBreak();
    if (!bytes.isEmpty())
        bytes += lineBreak();
    return bytes + '[' + escapedName(section) + ']' + lineBreak() + entry;
}

}   // namespace data
