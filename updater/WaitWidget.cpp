/*
 * Builds the top-level wait window with the product title and one centred label saying the server
 * is being contacted, then sizes it to 300 by 150 and centres it on the primary screen.
 */
#include "updater/WaitWidget.h"

#include "updater/ScreenCentre.h"
#include "updater/UpdateConstants.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Zantor::Update {

WaitWidget::WaitWidget(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("WaitWidget");
    setWindowTitle(productTitle());
    auto* label = new QLabel(tr("Connecting to update server..."), this);
    label->setObjectName("waitLabel");
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    resize(300, 150);
    // Runs after resize, so the centring uses the final size.
    centreOnPrimaryScreen(*this);
}

} // namespace Zantor::Update
