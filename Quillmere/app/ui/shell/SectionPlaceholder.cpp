/*
 * Builds the widgets the shell falls back on when it has no real screen, and the divider lines
 * between its bands. RootContentView asks for a section placeholder when no factory gives it a
 * screen, and puts a screen placeholder in a sheet when settings or the AI result have no content.
 * No state is kept here: lifetimes follow the Qt parents.
 */
#include "app/ui/shell/SectionPlaceholder.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMEmptyState.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Looked up at each paint, so a changed palette shows with the next repaint.
        p.fillRect(rect(), QMDesign::separator(palette()));
    }
};

}  // namespace

QWidget* makeDivider(QWidget* parent) { return new Divider(parent); }

QString sectionSymbol(MainSection section) {
    switch (section) {
    case MainSection::templates: return QStringLiteral("square.stack");
    case MainSection::editor: return QStringLiteral("wand.and.stars");
    case MainSection::sermon: return QStringLiteral("book");
    case MainSection::doctrine: return QStringLiteral("books.vertical");
    case MainSection::corwell: return QStringLiteral("quote.bubble");
    }
    // Reached only by a value outside the cases. With no default, the compiler can warn when a new
    // section lacks a symbol.
    return {};
}

QWidget* makeScreenPlaceholder(const QString& title, const QString& symbol, QWidget* parent) {
    return new QMEmptyState(title, symbol, notYetAvailableDetail, parent);
}

QWidget* makeSectionPlaceholder(MainSection section, QWidget* parent) {
    auto* w = makeScreenPlaceholder(rawValue(section), sectionSymbol(section), parent);
    // The same name for every section: it marks a placeholder, not which one.
    w->setObjectName(QStringLiteral("scrivel.section.placeholder"));
    return w;
}

QDialog* makeSheet(QWidget* window, QWidget* content, const QString& title, const QString& identifier) {
    auto* sheet = new QDialog(window);
    sheet->setObjectName(identifier);
    sheet->setWindowTitle(title);
    sheet->setAccessibleName(title);
    sheet->setWindowModality(Qt::WindowModal);
    // Closing destroys the sheet and its content, so a caller that keeps the pointer needs a
    // guarded one, as RootContentView's QPointer members are.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    content->setParent(sheet);
    layout->addWidget(content, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 0, 20, 16);
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("닫기"), sheet);
    close->setAccessibleName(QStringLiteral("닫기"));
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, sheet, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    sheet->resize(640, 480);
    return sheet;
}

}  // namespace qm
