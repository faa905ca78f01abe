#pragma once

class QWidget;

namespace Zantor::Update {

// Places window in the middle of the primary screen's available area.
void centreOnPrimaryScreen(QWidget& window);

} // namespace Zantor::Update
