#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

// The setting controls of a window loaded from a file whose line of its card could not be read:
// the window shows nothing that could be taken for the file's values. Boxes and value labels are
// emptied and lists choose no entry; the controls that cannot be blank (sliders, spin boxes,
// check boxes, option buttons) go back to the values they showed as the window opened, before
// any fill (TakeStartValues). All of them but the labels are disabled until a fill shows a card
// whose settings were given (Release). Their signals are blocked meanwhile, so the window's
// handlers store nothing into the card's settings or the configuration.
class WithheldControls {
public:
    // The start values of `controls`, as they stand now (before the window's first fill).
    void TakeStartValues(const QList<QWidget*>& controls);
    // Shows nothing on `controls` and disables them (a control the window has disabled itself
    // is left to it).
    void Withhold(const QList<QWidget*>& controls);
    // The controls Withhold disabled, enabled again (just before a fill that shows the card).
    void Release();
    // After that fill: each slider released signals its value once more, so that its value label,
    // emptied by Withhold, shows it even where the fill found the slider at the value it sets.
    // The window's handlers run as for any change: the caller keeps what they store.
    void Retell();
    // After the window's own switches have run (a change of the session's type): every control
    // withheld, and not labels, that they enabled is disabled again, and Release enables it.
    void KeepWithheld();
    // Whether Withhold keeps `control` disabled: the window's own switches leave it so.
    bool Holds(const QWidget* control) const;

    // The widgets that show the value chosen in `control` as well (a slider's value label, an
    // address's hex box and arrows): what shows nothing on `control` shows nothing on them.
    static void ShownWith(QWidget* control, std::initializer_list<QWidget*> others);
    static QList<QWidget*> ShownWithOf(const QWidget* control);
    // A value a fill could not show: `control`, and the widgets that show its value with it, show
    // nothing (as Withhold shows nothing) but stay as enabled as they were, for the user to choose
    // a value there. The next Release and Retell show a slider's value again as for a control
    // withheld.
    void ShowNothingOn(QWidget* control);

private:
    std::vector<std::pair<QPointer<QWidget>, int>> startValues_;
    // Every control Withhold showed nothing on, labels left out, until Release.
    QList<QPointer<QWidget>> blanked_;
    QList<QPointer<QWidget>> withheld_;
    QList<QPointer<QWidget>> released_;
    // The controls ShowNothingOn emptied, until Release.
    QList<QPointer<QWidget>> shownNothing_;
    // Empties `controls` (signals blocked): boxes, lists and labels blank, the others at their
    // start values.
    void blank(const QList<QWidget*>& controls);
};
