#pragma once
// The main window's "교리와 장정" section: the official doctrine reader, padded by 12 points.
#include "app/ui/doctrine/ScrivelDoctrineReaderServices.h"

#include <QWidget>

namespace qm {

class ScrivelOfficialDoctrineReaderView;

class ScrivelDoctrineMainView : public QWidget {
    Q_OBJECT
public:
    explicit ScrivelDoctrineMainView(const ScrivelDoctrineReaderServices& services, QWidget* parent = nullptr);
    ScrivelOfficialDoctrineReaderView* reader() const { return m_reader; }

private:
    ScrivelOfficialDoctrineReaderView* m_reader;
};

}  // namespace qm
