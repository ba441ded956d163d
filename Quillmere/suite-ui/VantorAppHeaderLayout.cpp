/*
 * Measures the four header slots and places them where vantorHeaderGeometry puts them. The size
 * hint, the height for a width and the final placement go through headerGeometry, so what the
 * header asks for and what it sets come from one calculation. The order identity, Sunday,
 * navigation, reading is shared by m_slots, the layout's items and the frames, and must stay the
 * same in all three.
 */
#include "suite-ui/VantorAppHeaderLayout.h"

#include <QLayout>
#include <QWidgetItem>
#include <cmath>

QSizeF vantorMeasure(QLayoutItem* item, std::optional<double> proposedWidth) {
    if (!item || item->isEmpty()) return {0, 0};
    const QSize hint = item->sizeHint();
    if (!proposedWidth) return QSizeF(std::max(0, hint.width()), std::max(0, hint.height()));
    const QSize minimum = item->minimumSize();
    const QSize maximum = item->maximumSize();
    bool grows = item->expandingDirections() & Qt::Horizontal;
    // A Preferred widget may grow but does not count as expanding, so for widgets the policy's
    // grow flag replaces the answer from expandingDirections.
    if (QWidget* w = item->widget()) grows = w->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    // With a hint of 200, a minimum of 120 and a large maximum, a proposal of 300 gives 300 if the
    // item grows and 200 if not; a proposal of 80 gives 120 either way.
    double width = grows ? std::min(*proposedWidth, double(maximum.width())) : std::min(*proposedWidth, double(hint.width()));
    width = std::max(width, double(minimum.width()));
    // Rounded down so that the height is never measured for more width than the slot gets.
    const int w = int(std::floor(width));
    const double height = item->hasHeightForWidth() ? item->heightForWidth(w) : hint.height();
    return QSizeF(width, std::max(0.0, height));
}

namespace {

// The private layout: no cache, both passes through the one geometry function.
class ResponsiveHeaderLayout : public QLayout {
public:
    explicit ResponsiveHeaderLayout(QWidget* parent) : QLayout(parent) {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(0);
    }
    ~ResponsiveHeaderLayout() override {
        while (!m_items.isEmpty()) delete m_items.takeFirst();
    }

    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // QLayout expects null past the last item; value gives that where at would assert.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    // The caller takes ownership of the item, and the destructor no longer sees it.
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(headerGeometry(width).size.height())); }
    QSize sizeHint() const override {
        const QSizeF s = headerGeometry(std::nullopt).size;
        return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
    }
    // Narrower than its ideal width the header stacks; it never gets narrower than the
    // widest slot that cannot shrink.
    QSize minimumSize() const override {
        // The slots are added one by one, so a query can come before all four exist.
        if (m_items.size() != 4) return {0, 0};
        int width = 0;
        for (int i = 0; i < 4; ++i)
            width = std::max(width, i == VantorHeaderGeometry::reading ? 0 : m_items[i]->minimumSize().width());
        // The identity slot counts with its ideal width, not its minimum. If that is 240 and the
        // Sunday and navigation minimums are 100 and 180, the result is 240, whatever the reading
        // panel's minimum.
        width = std::max(width, int(std::ceil(vantorMeasure(m_items[0], std::nullopt).width())));
        return QSize(width, heightForWidth(width));
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const VantorHeaderGeometry g = headerGeometry(rect.width());
        if (!g.placesSlots) return;
        for (int i = 0; i < 4; ++i) {
            const QRectF& f = g.frames[i];
            // Frames are relative to the header, so the rectangle's origin is added.
            m_items[i]->setGeometry(QRect(rect.x() + int(std::round(f.x())), rect.y() + int(std::round(f.y())),
                                          int(std::round(f.width())), int(std::round(f.height()))));
        }
    }

    VantorHeaderGeometry headerGeometry(std::optional<double> width) const {
        std::vector<VantorSlotMeasure> measures;
        for (QLayoutItem* item : m_items)
            measures.push_back([item](std::optional<double> w) { return vantorMeasure(item, w); });
        return vantorHeaderGeometry(width, measures);
    }

private:
    QList<QLayoutItem*> m_items;
};

// Stands in for an absent Sunday slot so that navigation and reading keep the indexes 2 and 3.
QWidget* emptySlot(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("vantor.header.emptySundaySlot"));
    w->hide();  // an empty item measures zero
    return w;
}

}  // namespace

VantorAppHeaderLayout::VantorAppHeaderLayout(QWidget* identity, QWidget* upcomingSunday, QWidget* navigation,
                                             QWidget* reading, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new ResponsiveHeaderLayout(this);
    m_slots[0] = identity;
    m_slots[1] = upcomingSunday ? upcomingSunday : emptySlot(this);
    m_slots[2] = navigation;
    m_slots[3] = reading;
    for (QWidget* w : m_slots) layout->addWidget(w);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

VantorAppHeaderLayout* VantorAppHeaderLayout::withoutUpcomingSunday(QWidget* identity, QWidget* navigation, QWidget* reading,
                                                                    QWidget* parent) {
    return new VantorAppHeaderLayout(identity, nullptr, navigation, reading, parent);
}

VantorHeaderGeometry VantorAppHeaderLayout::geometryFor(std::optional<double> width) const {
    // The cast holds because the constructor installs this layout; setting another on the widget
    // would break it.
    return static_cast<ResponsiveHeaderLayout*>(layout())->headerGeometry(width);
}
