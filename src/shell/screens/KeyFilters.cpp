#include "shell/screens/KeyFilters.h"

#include "shell/rules/WholeLetters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <optional>

namespace modVaviDizer {

namespace {
// Takes out what the filter swallows, then what goes past the limit; the rest of the text stays, so a
// paste keeps its good part.
class BoxValidator : public QValidator {
public:
    explicit BoxValidator(QObject* parent) : QValidator(parent) {}
    void setFilter(KeyFilter filter) { m_filter = filter; }
    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }

    State validate(QString& input, int& pos) const override {
        if (m_filter) {
            const QString kept = FilterText(*m_filter, input);
            if (kept.size() != input.size()) {
                pos = int(FilterText(*m_filter, input.left(pos)).size());
                input = kept;
            }
        }
        if (m_limit >= 0)
            shell::KeepWithinLimit(input, pos, m_limit);
        return Acceptable;
    }

private:
    std::optional<KeyFilter> m_filter;
    int m_limit = -1;
};

// The box's validator, made on first use; the filter and the limit share it.
BoxValidator* validatorOf(QWidget* box) {
    auto* edit = qobject_cast<QLineEdit*>(box);
    auto* combo = qobject_cast<QComboBox*>(box);
    if (combo && !combo->isEditable())
        return nullptr;
    if (!edit && !combo)
        return nullptr;
    auto* v = const_cast<BoxValidator*>(
        dynamic_cast<const BoxValidator*>(edit ? edit->validator() : combo->validator()));
    if (!v) {
        v = new BoxValidator(box);
        if (edit)
            edit->setValidator(v);
        else
            combo->setValidator(v);
    }
    return v;
}
}   // namespace

void SetKeyFilter(QWidget* box, KeyFilter filter) {
    if (BoxValidator* v = validatorOf(box))
        v->setFilter(filter);
}

void SetMaxLength(QWidget* box, int length) {
    if (!qobject_cast<QLineEdit*>(box))
        return;
    validatorOf(box)->setLimit(length);
}

int MaxLength(const QWidget* box) {
    auto* edit = qobject_cast<const QLineEdit*>(box);
    if (!edit)
        return -1;
    if (auto* v = dynamic_cast<const BoxValidator*>(edit->validator()); v && v->limit() >= 0)
        return v->limit();
    return edit->maxLength();
}

}   // namespace modVaviDizer
