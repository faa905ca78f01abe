#pragma once

#include <QWidget>

namespace Zantor::Update {

// The small window that says the server is being asked, hidden until needed.
class WaitWidget : public QWidget
{
    Q_OBJECT

  public:
    explicit WaitWidget(QWidget* parent = nullptr);
};

} // namespace Zantor::Update
