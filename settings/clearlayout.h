#pragma once

class QLayout;

// Takes every item out of the layout: nested layouts are cleared the same way first, the
// widgets of the items are deleted, and so is every item taken out.
void clearLayout(QLayout *layout);
