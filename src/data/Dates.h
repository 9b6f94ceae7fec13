#pragma once
// Dates are stored as ISO text (so they compare and sort in SQL) and shown as dd/MMM/yyyy; both
// always in the C locale, whatever the desktop's language.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace data {

inline QString storedDate(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("yyyy-MM-dd")); }

// A null date binds as NULL.
inline QVariant storedDateValue(const QDate& d) { return d.isValid() ? QVariant(storedDate(d)) : QVariant(); }

inline QDate dateFromStored(const QVariant& v) {
    return v.isNull() ? QDate() : QLocale::c().toDate(v.toString(), QStringLiteral("yyyy-MM-dd"));
}

inline QString displayDate(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd/MMM/yyyy")); }

inline QDate dateFromDisplay(const QString& s) {
    return QLocale::c().toDate(s, QStringLiteral("dd/MMM/yyyy"));
}

}   // namespace data
