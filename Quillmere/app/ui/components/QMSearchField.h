#pragma once
// A search field on the content card: a magnifying glass, a plain text field whose
// placeholder and accessible name are the title, and a clear button while text is typed.
#include "app/ui/components/QMCard.h"

class QLineEdit;
class QToolButton;

namespace qm {

class QMSearchField : public QMCard {
    Q_OBJECT
public:
    explicit QMSearchField(const QString& title, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }
    QToolButton* clearButton() const { return m_clear; }

signals:
    void textChanged(const QString& text);

private:
    QLineEdit* m_field;
    QToolButton* m_clear;
};

}  // namespace qm
