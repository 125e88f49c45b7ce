#pragma once

class QAbstractButton;
class QButtonGroup;
class QWidget;

namespace platform {

// The option buttons placed directly in one frame (or directly on a window) are one choice: a
// click on one clears the others of that frame and nothing else. A frame nested inside holds a
// choice of its own, as do check boxes and buttons beside them. Qt's automatic exclusivity looks
// through nested frames too, so every option button joins its frame's group instead.

// The frame's choice, made on first use; the frame owns it.
QButtonGroup* FrameChoice(QWidget* frame);

// Joins the option button, already placed in its frame, to that frame's choice under the id
// given (-1: one the group picks).
void JoinFrameChoice(QAbstractButton* option, int id = -1);

// The same, handing the option back, for a window that places and joins in one statement.
template <class Option>
Option* InFrameChoice(Option* option, int id = -1) {
    JoinFrameChoice(option, id);
    return option;
}

}  // namespace platform
