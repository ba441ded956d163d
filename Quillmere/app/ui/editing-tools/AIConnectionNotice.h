#pragma once
// The boxed strip over the AI cards: which AI provider is chosen and whether it is ready,
// where AI results appear, the last connection check's result line, the check itself and
// the way to the AI settings. Each time it is shown it asks the key store again whether an
// API key is saved; hiding it cancels that question.
#include "app/ui/components/QMCard.h"
#include "foundation/Async.h"
#include <optional>

class QLabel;
class QPushButton;
class VantorActivityIndicator;

namespace qm {

class AppModel;

class AIConnectionNotice : public QMCard {
    Q_OBJECT
public:
    explicit AIConnectionNotice(AppModel& model, QWidget* parent = nullptr);
    ~AIConnectionNotice() override;

    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* statusSymbol() const { return m_symbol; }
    QPushButton* checkButton() const { return m_check; }
    QPushButton* settingsButton() const { return m_settings; }
    VantorActivityIndicator* checkProgress() const { return m_progress; }
    // The symbol shown: "checkmark.seal.fill" when ready, else "exclamationmark.triangle.fill".
    QString statusSymbolName() const { return m_symbolName; }

    static const QColor green;
    static const QColor orange;
    static const QColor red;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    AppModel& m_model;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_check;
    VantorActivityIndicator* m_progress;
    QPushButton* m_settings;
    QString m_symbolName;
    std::optional<CancellationToken> m_keyRefresh;
};

}  // namespace qm
