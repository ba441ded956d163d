#pragma once
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <memory>

// Editor that takes rich paste the way a word processor does: HTML first (keeps paragraph
// and character formatting), then plain text; anything else is refused.
class RichPasteEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    // A copy also carries the editor's own format, the way a word processor offers its
    // native document beside the plain and rich text. QTextEdit's own copy lists a fixed set
    // of formats and hides any added to it, so the formats go over into a plain QMimeData.
    QMimeData* createMimeDataFromSelection() const override {
        std::unique_ptr<QMimeData> editors(QTextEdit::createMimeDataFromSelection());
        auto* data = new QMimeData;
        for (const QString& format : editors->formats()) data->setData(format, editors->data(format));
        data->setData(QStringLiteral("application/x-quillmere-test-host-fragment"),
                      textCursor().selection().toHtml().toUtf8());
        return data;
    }
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return source->hasHtml() || source->hasText();
    }
    void insertFromMimeData(const QMimeData* source) override {
        QTextCursor cursor = textCursor();
        if (source->hasHtml())
            cursor.insertFragment(QTextDocumentFragment::fromHtml(source->html(), document()));
        else if (source->hasText())
            cursor.insertText(source->text());
        else
            return;
        setTextCursor(cursor);
        ensureCursorVisible();
    }
};
