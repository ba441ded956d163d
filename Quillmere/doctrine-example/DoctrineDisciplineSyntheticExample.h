#pragma once
// The whole reader on the invented corpus, with its in-memory library and a host that never
// writes, under the notice that this is not the official text.
#include <QWidget>
#include <memory>

namespace doctrine {

struct DoctrineSyntheticExample;
class DoctrineDisciplineView;
struct DoctrineDisciplineViewSupport;

class DoctrineDisciplineSyntheticExample : public QWidget {
    Q_OBJECT
public:
    explicit DoctrineDisciplineSyntheticExample(QWidget* parent = nullptr);
    DoctrineDisciplineSyntheticExample(const DoctrineDisciplineViewSupport& support, QWidget* parent);
    ~DoctrineDisciplineSyntheticExample() override;

    DoctrineDisciplineView& view() const { return *m_view; }
    const DoctrineSyntheticExample& services() const { return *m_services; }

private:
    std::unique_ptr<DoctrineSyntheticExample> m_services;  // made once, with the example
    DoctrineDisciplineView* m_view = nullptr;
};

}  // namespace doctrine
