/*
 * Measures the text of the window's shown controls against the room the style leaves it, and their
 * rectangles against container and siblings, then returns the misfits as text lines. CheckLayout
 * builds a Checker for one run, which goes through the captions, then the run-time texts, then the
 * placement, recursing from the window into its containers. The measuring functions return an
 * empty optional when the text fits; Checker puts Describe's name for the control before a filled
 * one and collects the line. CodeTexts stands apart: it scans source files for setText calls and
 * builds the map that a caller may hand to CheckLayout.
 */
#include "tests/windows/LayoutCheck.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QListView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include "app/common/Language.h"

namespace layoutcheck {
namespace {

// A height of 1,048,576 px for the measuring rectangle, so that wrapped text can grow downwards
// without meeting a limit.
constexpr int kUnbounded = 1 << 20;

QString sizeText(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// The caption as it is drawn: CR LF ends a line like LF, and blanks at a line's end take no room
// that anyone sees.
QString shownLines(const QString& caption) {
    // CR LF must go before the split: a CR left at a line's end would hide the blanks before it
    // from the loop below. "Port  \r\nName" comes out as "Port\nName".
    QStringList lines = QString(caption).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    for (QString& line : lines) {
        while (line.endsWith(u' ')) line.chop(1);
    }
    return lines.join(u'\n');
}

// True for a direct child of a scroll area's viewport. Such a widget may be larger than what is
// seen, because the user can scroll to the rest.
bool isScrolledContent(const QWidget& w) {
    const QWidget* viewport = w.parentWidget();
    const auto* area = viewport ? qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->viewport() == viewport;
}

// A label's text area: its contents less its margin and, on the side it is aligned to, its indent.
QRect labelTextArea(const QLabel& label) {
    const int m = label.margin();
    QRect area = label.contentsRect().adjusted(m, m, -m, -m);
    int indent = label.indent();
    // A negative indent stands for one that was not set: a framed label then gets half the width
    // of an "x" (7 px gives 3), an unframed one none.
    if (indent < 0) indent = label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance(u'x') / 2 : 0;
    // The left edge stays where it is even for left-aligned text, so the rectangle is right in
    // size but not in position. Its caller uses the size alone.
    if (label.alignment() & (Qt::AlignLeft | Qt::AlignRight)) area.setWidth(area.width() - indent);
    return area;
}

// The pieces of a text between the places where a wrapped line may break, as the text layout
// finds them, without the blanks at their ends.
QStringList unbreakablePieces(const QString& text) {
    QStringList pieces;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    // Each boundary closes the piece that began at the one before, and the end of the text counts
    // as a boundary, so the last piece is kept too. "Port name" gives "Port" and "name"; an empty
    // text gives no pieces.
    qsizetype start = 0;
    while (breaks.toNextBoundary() != -1) {
        const QString piece = text.mid(start, breaks.position() - start).trimmed();
        if (!piece.isEmpty()) pieces << piece;
        start = breaks.position();
    }
    return pieces;
}

// Whether `text` fits the label as it is laid out.
std::optional<QString> labelTextFault(const QLabel& label, const QString& caption) {
    // An empty caption, a label that shows a pixmap and a label inside a scroll area have no text
    // that could be cut.
    if (caption.isEmpty() || !label.pixmap().isNull() || isScrolledContent(label)) return std::nullopt;
    // Judged by the caption passed in, not by the label's present text: a run-time text may be
    // rich where the present one is plain.
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(caption));
    const QRect area = labelTextArea(label);
    QSize needed;
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        // A QTextDocument has a margin of its own by default, which would be counted as part of
        // the text.
        document.setDocumentMargin(0);
        document.setHtml(caption);
        // Without word wrap the text width stays unset, and the document is as wide as its longest
        // line.
        if (label.wordWrap()) document.setTextWidth(area.width());
        needed = document.size().toSize();
    } else {
        int flags = Qt::AlignLeft | Qt::AlignTop;
        // A label shows its access key only when it has a buddy; otherwise "&" is drawn as it is.
        if (label.buddy()) flags |= Qt::TextShowMnemonic;
        if (label.wordWrap()) flags |= Qt::TextWordWrap;
        const QString text = shownLines(caption);
        // The rectangle's width sets where wrapped lines break, but the result may be larger than
        // the rectangle, and that excess is what shows a misfit.
        needed = label.fontMetrics().boundingRect(QRect(0, 0, area.width(), kUnbounded), flags, text).size();
        // A wrapped line breaks only where a line may break (at blanks, after a path's separators
        // and hyphens): a piece wider than the label is cut.
        if (label.wordWrap())
            for (const QString& piece : unbreakablePieces(text))
                needed.setWidth(std::max(needed.width(), label.fontMetrics().horizontalAdvance(piece)));
    }
    // An exact fit passes: 60 px of text in 60 px is accepted, 61 px is a fault. Width and height
    // must both fit.
    if (needed.width() <= area.width() && needed.height() <= area.height()) return std::nullopt;
    return QStringLiteral("caption needs %1 px, has %2").arg(sizeText(needed), sizeText(area.size()));
}

std::optional<QString> labelFault(const QLabel& label) { return labelTextFault(label, label.text()); }

// The items of a drop-down list or a list, each as wide as the list's text area at most.
std::optional<QString> itemsFault(const QAbstractItemModel& model, int column, const QFontMetrics& metrics, int room) {
    // Gathers the items that are too wide in row order but gives one width, the largest. With room
    // for 60 px, items of 50, 70 and 90 px yield the names of the last two and "need 90 px, have
    // 60".
    QStringList cut;
    int widest = 0;
    // Walks the model's top-level rows in the given column; each item is measured as a single
    // line.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString item = model.data(model.index(row, column)).toString();
        const int width = metrics.horizontalAdvance(item);
        if (width <= room) continue;
        cut << QStringLiteral("'%1'").arg(item);
        widest = std::max(widest, width);
    }
    if (cut.isEmpty()) return std::nullopt;
    return QStringLiteral("items %1 need %2 px, have %3").arg(cut.join(QStringLiteral(", "))).arg(widest).arg(room);
}

// The room is the text field of the closed box, as the style places it beside the arrow. All items
// are held to it, not just the current one, since each can be chosen and then has to show there.
std::optional<QString> comboFault(const QComboBox& combo) {
    if (!combo.model()) return std::nullopt;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // Whether the box can be edited and has a frame can change where the style puts the text
    // field, so both must match the real control.
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    return itemsFault(*combo.model(), combo.modelColumn(), combo.fontMetrics(), field.width());
}

std::optional<QString> listFault(const QListView& list) {
    // With a horizontal scroll bar that is permanently on, items may be wider than the list. A bar
    // that appears on demand does not excuse them.
    if (!list.model() || list.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) return std::nullopt;
    // An item's text has the focus frame's margin and one pixel on each side.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    // The list's inside, less a vertical scroll bar that is shown (the viewport itself is laid
    // out only once the window shows).
    int room = list.contentsRect().width() - 2 * margin;
    // Asks whether the bar would show if the list did, which works before the window opens. The
    // size hint serves for its width because the bar may not be laid out yet. With 58 px inside, a
    // margin of 3 and a bar of 16, the room is 58 - 6 - 16 = 36 px.
    if (list.verticalScrollBar()->isVisibleTo(&list)) room -= list.verticalScrollBar()->sizeHint().width();
    return itemsFault(*list.model(), list.modelColumn(), list.fontMetrics(), room);
}

// Serves every kind of button: the style option is filled from the button, the style returns the
// rectangle for its contents, and the caption is measured against that. A kind that is neither a
// check box nor a radio button is measured as a push button.
std::optional<QString> buttonFault(const QAbstractButton& button) {
    if (button.text().isEmpty()) return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(&button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        // The style may keep extra room around a default button or drop the frame of a flat one,
        // so these flags can change the contents rectangle.
        if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
    }
    QRect area = button.style()->subElementRect(contents, &option, &button);
    // The icon takes its width and 4 px more from the text's room: with a 16 px icon, 80 px become
    // 60.
    if (!button.icon().isNull()) area.setWidth(area.width() - button.iconSize().width() - 4);
    // The mnemonic flag leaves the "&" of an access key out of the width, so "&OK" is measured as
    // "OK". Line breaks in the caption add to the height.
    const QSize needed = button.fontMetrics().size(Qt::TextShowMnemonic, shownLines(button.text()));
    if (needed.width() <= area.width() && needed.height() <= area.height()) return std::nullopt;
    return QStringLiteral("caption needs %1 px, has %2").arg(sizeText(needed), sizeText(area.size()));
}

// Relies on the style to size the title's rectangle from the option's text and alignment; the
// title fits when that rectangle lies wholly inside the box.
std::optional<QString> frameTitleFault(const QGroupBox& box) {
    if (box.title().isEmpty()) return std::nullopt;
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    if (box.isFlat()) option.features |= QStyleOptionFrame::Flat;
    const QRect title = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    if (box.rect().contains(title)) return std::nullopt;
    // QRect::right() is the last pixel inside, hence the + 1. A title that starts at 8 and is 70
    // px wide has its right at 77 and needs 78 px.
    return QStringLiteral("title needs %1 px across a frame %2 px wide").arg(title.right() + 1).arg(box.width());
}

std::optional<QString> tabsFault(const QTabBar& bar) {
    const QWidget* control = bar.parentWidget();
    // The parent's width counts as the room, because the bar itself may be given less or more than
    // the tab control has. A bar without a parent is held to its own width.
    const int room = control ? control->width() : bar.width();
    if (bar.sizeHint().width() <= room) return std::nullopt;
    return QStringLiteral("tabs need %1 px, the tab control has %2").arg(bar.sizeHint().width()).arg(room);
}

// Picks the measuring function by kind. The casts accept subclasses too, so a QListWidget is
// checked as a QListView. A widget of another kind has no caption to check and passes.
std::optional<QString> captionFault(const QWidget& w) {
    if (const auto* label = qobject_cast<const QLabel*>(&w)) return labelFault(*label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) return buttonFault(*button);
    if (const auto* box = qobject_cast<const QGroupBox*>(&w)) return frameTitleFault(*box);
    if (const auto* bar = qobject_cast<const QTabBar*>(&w)) return tabsFault(*bar);
    if (const auto* combo = qobject_cast<const QComboBox*>(&w)) return comboFault(*combo);
    if (const auto* list = qobject_cast<const QListView*>(&w)) return listFault(*list);
    return std::nullopt;
}

// Widgets whose children are controls of the window's design, laid out by position.
bool holdsControls(const QWidget& w) {
    // Plain widgets and frames are matched by exact class. A cast to QFrame would also accept
    // labels and lists, whose inner parts are not laid out by the window's design.
    const QMetaObject* kind = w.metaObject();
    return w.isWindow() || qobject_cast<const QGroupBox*>(&w) || kind == &QWidget::staticMetaObject ||
           kind == &QFrame::staticMetaObject;
}

// The containers below one widget whose controls are checked: its own children when it holds
// controls, a tab control's pages, a scroll area's content.
QList<const QWidget*> innerContainers(const QWidget& w) {
    QList<const QWidget*> inner;
    if (const auto* tabs = qobject_cast<const QTabWidget*>(&w)) {
        // All pages are returned, but those not in front add no faults: checkPlacement drops their
        // controls because shown() finds them hidden.
        for (int i = 0; i < tabs->count(); ++i) inner << tabs->widget(i);
    } else if (const auto* scroll = qobject_cast<const QScrollArea*>(&w)) {
        // The content widget becomes the container, so its controls are held to the content's size
        // and not to the smaller viewport.
        if (scroll->widget()) inner << scroll->widget();
    } else if (holdsControls(w)) {
        inner << &w;
    }
    return inner;
}

// A pair matches in either order. An empty `b` asks whether `a` may reach past its container, and
// then the entry must have `a` first and nothing second.
bool intended(const std::vector<Overlap>& overlaps, const QString& a, const QString& b) {
    for (const Overlap& o : overlaps)
        if ((o.first == a && o.second == b) || (!b.isEmpty() && o.first == b && o.second == a)) return true;
    return false;
}

// Keeps references to the caller's window, overlaps and texts, so it must not outlive them. Faults
// add up in faults_, so an object is good for one run; a second would list them all again.
class Checker {
public:
    Checker(const QWidget& window, const std::vector<Overlap>& overlaps, const RunTimeTexts& texts)
        : window_(window), overlaps_(overlaps), texts_(texts) {}

    // Captions are checked on descendants at every depth. The intended overlaps have no say there:
    // they excuse a control's position, not a cut caption.
    QStringList run() {
        for (const QWidget* w : window_.findChildren<const QWidget*>())
            if (shown(*w))
                if (const std::optional<QString> fault = captionFault(*w)) report(*w, *fault);
        checkRunTimeTexts();
        checkPlacement(window_);
        return faults_;
    }

private:
    // A label that the code gives texts must take each of them, and lie inside its container
    // even while it is hidden: its text shows whenever the code makes it visible.
    void checkRunTimeTexts() {
        for (const QLabel* label : window_.findChildren<const QLabel*>()) {
            // Looked up by object name, so labels that share a name are each tested with the same
            // texts.
            const auto texts = texts_.constFind(label->objectName());
            if (texts == texts_.constEnd() || label->isWindow() || !inPlace(*label)) continue;
            for (const QString& text : *texts)
                if (const std::optional<QString> fault = labelTextFault(*label, text))
                    report(*label, QStringLiteral("run-time text '%1': %2").arg(text, *fault));
            // Only labels that are not shown are placed here; checkPlacement reports the shown
            // ones, and without this condition they would be listed twice.
            const QWidget* container = label->parentWidget();
            if (!shown(*label) && container && !container->rect().contains(label->geometry()) &&
                !intended(overlaps_, label->objectName(), QString()))
                report(*label, QStringLiteral("reaches past its container %1 (%2 in %3 px)")
                                   .arg(Describe(*container), rectText(label->geometry()), sizeText(container->size())));
        }
    }

    // Not wholly cut off, and inside a part of the window that is shown.
    bool inPlace(const QWidget& w) const {
        const QWidget* container = w.parentWidget();
        // The window is exempt from the visibility test because a window that has not been opened
        // counts as hidden, which would rule out the labels directly on it.
        if (!container || (container != &window_ && !container->isVisibleTo(&window_))) return false;
        return !(w.geometry() & container->rect()).isEmpty();
    }

    // Shown: visible, and not wholly cut off by the window's edge or a container's (a window
    // whose height hides its lower part hides the controls there).
    bool shown(const QWidget& w) const {
        // Visibility is asked relative to the window, so the check works on a window that is not
        // open. Descendants that are windows of their own are left out.
        if (w.isWindow() || !w.isVisibleTo(&window_)) return false;
        // The rectangle starts in the widget's own coordinates; each step moves it into the
        // parent's and clips it there, up to the window. A 20x16 label at 4,120 in a window 100 px
        // high is left with nothing and counts as not shown.
        QRect area = w.rect();
        for (const QWidget* at = &w; at != &window_ && at->parentWidget(); at = at->parentWidget()) {
            area.translate(at->pos());
            area &= at->parentWidget()->rect();
        }
        return !area.isEmpty();
    }

    void report(const QWidget& w, const QString& fault) { faults_ << Describe(w) + QStringLiteral(": ") + fault; }

    void checkPlacement(const QWidget& container) {
        QList<const QWidget*> controls;
        // Takes direct children alone, since their geometry and the container's rectangle share
        // one coordinate system. Children that are not widgets, such as layouts, drop out at the
        // cast.
        for (const QObject* child : container.children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            if (w && shown(*w)) controls << w;
        }
        for (const QWidget* w : controls) {
            if (!container.rect().contains(w->geometry()) && !intended(overlaps_, w->objectName(), QString()))
                report(*w, QStringLiteral("reaches past its container %1 (%2 in %3 px)")
                               .arg(Describe(container), rectText(w->geometry()), sizeText(container.size())));
        }
        // Starting j after i compares each pair once and no control with itself. Controls that
        // merely touch pass: one at x 4 with width 40 ends at pixel 43, so a neighbour may begin
        // at 44.
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                const QWidget& a = *controls[i];
                const QWidget& b = *controls[j];
                if (a.geometry().intersects(b.geometry()) && !intended(overlaps_, a.objectName(), b.objectName()))
                    report(a, QStringLiteral("overlaps %1").arg(Describe(b)));
            }
        // Goes down after this level's own faults are listed. Plain controls have no inner
        // containers, which ends the recursion.
        for (const QWidget* w : controls)
            for (const QWidget* inner : innerContainers(*w)) checkPlacement(*inner);
    }

    static QString rectText(const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    const QWidget& window_;
    const std::vector<Overlap>& overlaps_;
    const RunTimeTexts& texts_;
    QStringList faults_;
};

}  // namespace

QString Describe(const QWidget& control) {
    QString caption;
    if (const auto* label = qobject_cast<const QLabel*>(&control)) caption = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) caption = button->text();
    else if (const auto* box = qobject_cast<const QGroupBox*>(&control)) caption = box->title();
    QString name = QString::fromLatin1(control.metaObject()->className());
    if (!control.objectName().isEmpty()) name += u' ' + control.objectName();
    // CR LF becomes a bar so that a two-line caption stays on the report's one line: "Step
    // 1\r\nGo" reads 'Step 1|Go'.
    if (!caption.isEmpty()) name += QStringLiteral(" '%1'").arg(caption.left(40).replace(QLatin1String("\r\n"), QLatin1String("|")));
    return name;
}

// Does not ask whether the label is shown, so a caller can test texts for a label that is still
// hidden.
std::optional<QString> TextFault(const QLabel& label, const QString& text) { return labelTextFault(label, text); }

QStringList CheckLayout(const QWidget& window, const std::vector<Overlap>& intended, const RunTimeTexts& texts) {
    return Checker(window, intended, texts).run();
}

RunTimeTexts CodeTexts(const QString& className) {
    // Lives as long as the program, so the files are read once per class name and later changes to
    // them are not seen. A class without any texts is remembered as well.
    static QHash<QString, RunTimeTexts> known;
    if (const auto found = known.constFind(className); found != known.constEnd()) return *found;
    RunTimeTexts texts;
    // Captures the label's name and the literal's content. The literal must be wrapped in one of
    // the listed calls and be the whole argument: text built with .arg() or a + is not picked up.
    static const QRegularExpression literal(
        QStringLiteral(R"re((\w+)->setText\(\s*(?:QStringLiteral|QLatin1String|QString::fromLatin1|tr8)\("((?:[^"\\]|\\.)*)"\)\s*\))re"));
    // Takes entries whose index is written as digits; an index given by a name or a calculation
    // does not match.
    static const QRegularExpression table(QStringLiteral(R"re((\w+)->setText\(\s*(?:language::)?LangText\[(\d+)\]\s*\))re"));
    // ZR_TEST_DATA must be a string literal, since it is joined to the path here when compiling.
    const QDir app(QStringLiteral(ZR_TEST_DATA "/../../app"));
    QDirIterator files(app.absolutePath(), {className + QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened is passed over, so its texts are missing from the map
        // without any message.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto m = literal.globalMatch(source); m.hasNext();) {
            const auto match = m.next();
            // Adds to the label's list, so a label set in several places collects all its texts.
            // An escaped quote is turned back into the plain one that is drawn.
            texts[match.captured(1)] << match.captured(2).replace(QLatin1String("\\\""), QLatin1String("\""));
        }
        for (auto m = table.globalMatch(source); m.hasNext();) {
            const auto match = m.next();
            const int index = match.captured(2).toInt();
            // An index past the table's end adds nothing instead of reading beyond it.
            if (index >= 0 && index < int(language::LangText.size())) texts[match.captured(1)] << language::LangText[std::size_t(index)];
        }
    }
    known.insert(className, texts);
    return texts;
}

}  // namespace layoutcheck
