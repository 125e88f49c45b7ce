#pragma once

class QComboBox;

// A list the user may also type into. Typing never adds an entry: the text either names one of
// the list's entries or selects none, and a list that selects none is not read as its last
// choice.
namespace EditableList {

// Makes the list editable without ever inserting what is typed.
void Make(QComboBox* list);

// The position of the entry the list's text names (as the list itself matches it, ignoring
// case), or -1 when the text names none. A list that cannot be typed into gives its current
// position.
int ChosenIndex(const QComboBox* list);

}  // namespace EditableList
