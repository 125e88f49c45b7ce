/*
 * Resolves the text typed into a combo box to an entry's position.
 */
#include "app/links/EditableList.h"

#include <QComboBox>

namespace EditableList {

void Make(QComboBox* list) {
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
}

int ChosenIndex(const QComboBox* list) {
    if (!list->isEditable()) return list->currentIndex();
    const QString text = list->currentText();
    // With "A" at 0 and 2, a current 2 stays 2; findText would give 0.
    if (list->currentIndex() >= 0 && list->itemText(list->currentIndex()) == text) return list->currentIndex();
    return list->findText(text, Qt::MatchFixedString);
}

}  // namespace EditableList
