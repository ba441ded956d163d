#include "app/ui/sermon/QuickPickerParts.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm::QuickPickerParts {

using namespace QMDesign;

QVBoxLayout* pickerFrame(QWidget* self, const QString& title) {
    auto* v = new QVBoxLayout(self);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(9);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    v->addWidget(line);
    auto* header = new QHBoxLayout;
    header->addWidget(symbolLabel(QStringLiteral("rectangle.grid.3x2"), 14, self->palette().color(QPalette::WindowText)));
    auto* label = new QMLabel(title, TextStyle::subheadline);
    label->setFont(QMDesign::font(TextStyle::subheadline, QFont::DemiBold));
    header->addWidget(label);
    header->addStretch(1);
    v->addLayout(header);
    return v;
}

QString span(int64_t start, int64_t end, const char* unit) {
    const QString u = QString::fromUtf8(unit);
    return QString::number(start) + u + QStringLiteral(" ~ ") + QString::number(end) + u;
}

QuickChoiceButton* numberButton(const QString& label, const QString& help, bool valueWhenUnselected) {
    QuickChoiceButton::Style style;
    style.leadingText = true;
    style.minHeight = 34;
    style.valueWhenUnselected = valueWhenUnselected;
    auto* b = new QuickChoiceButton(label, std::nullopt, std::nullopt, style);
    b->setToolTip(help);
    return b;
}

}  // namespace qm::QuickPickerParts
