#include "shell/screens/KeyFilters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace modVaviDizer {

namespace {
// Takes out what the filter swallows; the rest of the text stays, so a paste keeps its good part.
class FilterValidator : public QValidator {
public:
    FilterValidator(KeyFilter filter, QObject* parent) : QValidator(parent), m_filter(filter) {}
    State validate(QString& input, int& pos) const override {
        const QString kept = FilterText(m_filter, input);
        if (kept.size() != input.size()) {
            pos = int(FilterText(m_filter, input.left(pos)).size());
            input = kept;
        }
        return Acceptable;
    }

private:
    KeyFilter m_filter;
};
}   // namespace

void SetKeyFilter(QWidget* box, KeyFilter filter) {
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->setValidator(new FilterValidator(filter, edit));
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->isEditable())
        combo->setValidator(new FilterValidator(filter, combo));
}

}   // namespace modVaviDizer
