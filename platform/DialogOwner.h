#pragma once

class QWidget;

// The window a message box, input box or file dialog shown now belongs to: it is centred on that
// window and, as its child, goes when that window goes. That is the active window, unless the
// active window is a notice that closes itself (the alert): a box it owned would be taken along
// while the user is still reading it, and a notice waiting behind the box could not stand beside
// it. Such a box belongs to no window.
namespace platform {

QWidget* DialogOwner();

// Marks a window as a notice that closes itself: no box is given it as its owner.
void MarkAsNotice(QWidget* window);

}  // namespace platform
