/*
 * Keeps one exclusive QButtonGroup per frame, made on the first request and found again by its
 * object name. A null frame or button throws std::logic_error.
 */
#include "platform/OptionChoice.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>
#include <stdexcept>

namespace platform {

namespace {
const char kFrameChoiceName[] = "frameChoice";
}

QButtonGroup* FrameChoice(QWidget* frame) {
    if (!frame) throw std::logic_error("an option button's choice needs the frame it sits in");
    // A recursive search could return the group of a nested frame and so merge two separate
    // choices.
    auto* group = frame->findChild<QButtonGroup*>(QLatin1String(kFrameChoiceName), Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QButtonGroup(frame);
        group->setObjectName(QLatin1String(kFrameChoiceName));
        group->setExclusive(true);
    }
    return group;
}

void JoinFrameChoice(QAbstractButton* option, int id) {
    if (!option) throw std::logic_error("no option button to join its frame's choice");
    FrameChoice(option->parentWidget())->addButton(option, id);
}

}  // namespace platform
