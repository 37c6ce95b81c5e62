// Control values and attributes.

#include "PlatformTestSupport.h"

#include <climits>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>

#include <cstring>
#include <functional>

namespace {

using ValueTest = PanelTest;

// The three numerics keep their resource values and their data types: 4000000000 is larger than
// INT_MAX (2147483647), so reading it back whole from control 12 shows that this control stores an
// unsigned value.
TEST_F(ValueTest, NumericsStartWithTheirResourceValue)
{
    int zoom = 0;
    unsigned size = 0;
    double scale = 0;
    EXPECT_EQ(GetCtrlVal(panel, 11, &zoom), 0);
    EXPECT_EQ(zoom, 1);
    GetCtrlVal(panel, 12, &size);
    EXPECT_EQ(size, 4000000000u);
    GetCtrlVal(panel, 13, &scale);
    EXPECT_DOUBLE_EQ(scale, 0.25);
}

// Values outside the limits are pulled back to them: 5000 becomes 4096 and 0 becomes 1, so these
// are control 11's maximum and minimum.
TEST_F(ValueTest, NumericsCoerceToTheirRangeAndType)
{
    int zoom = 0;
    EXPECT_EQ(SetCtrlVal(panel, 11, 5000), 0);
    GetCtrlVal(panel, 11, &zoom);
    EXPECT_EQ(zoom, 4096);
    SetCtrlVal(panel, 11, 0);
    GetCtrlVal(panel, 11, &zoom);
    EXPECT_EQ(zoom, 1);
    SetCtrlVal(panel, 11, 12.9);  // an int numeric truncates
    GetCtrlVal(panel, 11, &zoom);
    EXPECT_EQ(zoom, 12);
    unsigned size = 0;
    // 4294967295 is the largest 32-bit unsigned value, and it comes back unchanged from the
    // unsigned control.
    SetCtrlVal(panel, 12, 4294967295u);
    GetCtrlVal(panel, 12, &size);
    EXPECT_EQ(size, 4294967295u);
    // Shown in the widget too.
    auto *box = static_cast<QDoubleSpinBox *>(CtrlWidgetForTesting(panel, 11));
    EXPECT_EQ(box->value(), 12);
}

// Walks through the three range modes. VAL_NOTIFY refuses 9000 with UIEOutOfRange and keeps the
// earlier 7. VAL_IGNORE stores 9000 even though it is past the maximum. Back under VAL_COERCE,
// lowering the maximum to 100 pulls the stored 9000 down to 100 at once, with no new SetCtrlVal.
TEST_F(ValueTest, RangeCheckingModes)
{
    int zoom = 0;
    SetCtrlAttribute(panel, 11, ATTR_CHECK_RANGE, VAL_NOTIFY);
    SetCtrlVal(panel, 11, 7);
    EXPECT_EQ(SetCtrlVal(panel, 11, 9000), UIEOutOfRange);
    GetCtrlVal(panel, 11, &zoom);
    EXPECT_EQ(zoom, 7);
    SetCtrlAttribute(panel, 11, ATTR_CHECK_RANGE, VAL_IGNORE);
    EXPECT_EQ(SetCtrlVal(panel, 11, 9000), 0);
    GetCtrlVal(panel, 11, &zoom);
    EXPECT_EQ(zoom, 9000);
    SetCtrlAttribute(panel, 11, ATTR_CHECK_RANGE, VAL_COERCE);
    SetCtrlAttribute(panel, 11, ATTR_MAX_VALUE, 100);
    GetCtrlVal(panel, 11, &zoom);
    EXPECT_EQ(zoom, 100);
    // The maximum is read back here into a double, although it was set from an int.
    double max = 0;
    GetCtrlAttribute(panel, 11, ATTR_MAX_VALUE, &max);
    EXPECT_EQ(max, 100);
}

// Control 13 is a double numeric whose precision of 3 from the resource reaches the spin box as
// its number of decimals.
TEST_F(ValueTest, DoubleNumericsKeepTheirPrecisionAttribute)
{
    int precision = 0, type = 0;
    GetCtrlAttribute(panel, 13, ATTR_PRECISION, &precision);
    GetCtrlAttribute(panel, 13, ATTR_DATA_TYPE, &type);
    EXPECT_EQ(precision, 3);
    EXPECT_EQ(type, VAL_DOUBLE);
    SetCtrlVal(panel, 13, 1.23456);
    double v = 0;
    GetCtrlVal(panel, 13, &v);
    EXPECT_DOUBLE_EQ(v, 1.23456);  // the value is kept whole; only the display rounds
    auto *box = static_cast<QDoubleSpinBox *>(CtrlWidgetForTesting(panel, 13));
    EXPECT_EQ(box->decimals(), 3);
}

// Control 14 shows its value as hexadecimal text. 0xDEADBEEF is larger than INT_MAX, so it is
// passed as an unsigned value; the widget is read-only.
TEST_F(ValueTest, HexNumericsShowHexadecimal)
{
    auto *box = static_cast<QDoubleSpinBox *>(CtrlWidgetForTesting(panel, 14));
    EXPECT_EQ(box->text(), QStringLiteral("FF"));
    SetCtrlVal(panel, 14, 0xDEADBEEFu);
    EXPECT_EQ(box->text(), QStringLiteral("DEADBEEF"));
    EXPECT_TRUE(box->isReadOnly());
}

// Control 15 is a string control with a maxlen of 8, so "much too long" keeps only its first 8
// bytes. An int for a string control is refused with UIEWrongType. Control 16 is a text message,
// and GetCtrlString returns its text as a value, with no buffer.
TEST_F(ValueTest, StringsAndTexts)
{
    char buf[64];
    GetCtrlVal(panel, 15, buf);
    EXPECT_STREQ(buf, "abc");
    SetCtrlVal(panel, 15, "much too long");
    GetCtrlVal(panel, 15, buf);
    EXPECT_STREQ(buf, "much too");  // maxlen 8
    EXPECT_EQ(SetCtrlVal(panel, 15, 3), UIEWrongType);
    SetCtrlVal(panel, 16, "View 10x20 pix");
    EXPECT_EQ(GetCtrlString(panel, 16), "View 10x20 pix");
    EXPECT_EQ(static_cast<QLabel *>(CtrlWidgetForTesting(panel, 16))->text(),
              QStringLiteral("View 10x20 pix"));
}

// Numerics and strings share the control mode: an indicator is read-only in its widget and
// a hot control takes input again; a text message has no mode.
TEST_F(ValueTest, NumericsAndStringsTakeTheControlMode)
{
    // Control 11 is a numeric shown by a QDoubleSpinBox and 15 is a string shown by a QLineEdit;
    // the readOnly lambda tries the QLineEdit cast first and otherwise treats the widget as a spin
    // box.
    for (int id : {11, 15}) {
        SCOPED_TRACE(id);
        auto *w = static_cast<QWidget *>(CtrlWidgetForTesting(panel, id));
        auto readOnly = [w] {
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                return edit->isReadOnly();
            return static_cast<QDoubleSpinBox *>(w)->isReadOnly();
        };
        int mode = -1;
        ASSERT_EQ(SetCtrlAttribute(panel, id, ATTR_CTRL_MODE, VAL_INDICATOR), 0);
        EXPECT_EQ(GetCtrlAttribute(panel, id, ATTR_CTRL_MODE, &mode), 0);
        EXPECT_EQ(mode, VAL_INDICATOR);
        EXPECT_TRUE(readOnly());
        ASSERT_EQ(SetCtrlAttribute(panel, id, ATTR_CTRL_MODE, VAL_HOT), 0);
        GetCtrlAttribute(panel, id, ATTR_CTRL_MODE, &mode);
        EXPECT_EQ(mode, VAL_HOT);
        EXPECT_FALSE(readOnly());
        // A mode given as text is refused, even though it names a mode.
        EXPECT_EQ(SetCtrlAttribute(panel, id, ATTR_CTRL_MODE, "indicator"), UIEWrongType);
        GetCtrlAttribute(panel, id, ATTR_CTRL_MODE, &mode);
        EXPECT_EQ(mode, VAL_HOT) << "a refused mode leaves the old one";
        // The text attributes still reach the same controls.
        int bold = -1;
        EXPECT_EQ(SetCtrlAttribute(panel, id, ATTR_TEXT_BOLD, 1), 0);
        GetCtrlAttribute(panel, id, ATTR_TEXT_BOLD, &bold);
        EXPECT_EQ(bold, 1);
    }
    int mode = -1;
    EXPECT_EQ(SetCtrlAttribute(panel, 16, ATTR_CTRL_MODE, VAL_INDICATOR), UIEInvalidAttribute);
    EXPECT_EQ(GetCtrlAttribute(panel, 16, ATTR_CTRL_MODE, &mode), UIEInvalidAttribute);
}

// The degree sign is two UTF-8 bytes in the std::string. The label shows it as one character, and
// reading the text back into a std::string returns the same bytes. A std::string out-parameter on
// numeric control 11 is refused with UIEWrongType.
TEST_F(ValueTest, TextsAreUtf8)
{
    const std::string degrees = "45\u00B0N";
    SetCtrlVal(panel, 16, degrees);
    EXPECT_EQ(static_cast<QLabel *>(CtrlWidgetForTesting(panel, 16))->text(),
              QString::fromUtf8("45\u00B0N"));
    std::string back;
    EXPECT_EQ(GetCtrlVal(panel, 16, &back), 0);
    EXPECT_EQ(back, degrees);
    EXPECT_EQ(GetCtrlVal(panel, 11, &back), UIEWrongType);
}

// The text message starts with its two colours from the resource. A new background colour reaches
// the label's QPalette::Window role, and the label must fill its background or Qt would not paint
// that role at all.
TEST_F(ValueTest, TextColours)
{
    int color = 0;
    GetCtrlAttribute(panel, 16, ATTR_TEXT_BGCOLOR, &color);
    EXPECT_EQ(color, 0xD4D0C8);
    GetCtrlAttribute(panel, 16, ATTR_TEXT_COLOR, &color);
    EXPECT_EQ(color, 0xFF0000);
    SetCtrlAttribute(panel, 16, ATTR_TEXT_BGCOLOR, MakeColor(1, 2, 3));
    auto *label = static_cast<QLabel *>(CtrlWidgetForTesting(panel, 16));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_TRUE(label->autoFillBackground());
}

// A toggle stores any nonzero value as on: setting 42 reads back as 1 and checks the box.
TEST_F(ValueTest, TogglesAreZeroOrOne)
{
    int on = -1;
    GetCtrlVal(panel, 17, &on);
    EXPECT_EQ(on, 1);
    SetCtrlVal(panel, 17, 0);
    GetCtrlVal(panel, 17, &on);
    EXPECT_EQ(on, 0);
    SetCtrlVal(panel, 17, 42);
    GetCtrlVal(panel, 17, &on);
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(static_cast<QCheckBox *>(CtrlWidgetForTesting(panel, 17))->isChecked());
}

// A ring's value is the value of its chosen item, not the item's index. The resource chooses index
// 1, whose value is 16; setting 24 moves the choice to index 2 in the combo box as well. 30 is no
// item's value, so UIEValueNotInList is returned and nothing is chosen.
TEST_F(ValueTest, RingsGoByTheirItemsValues)
{
    int mode = 0, index = -1;
    GetCtrlVal(panel, 18, &mode);
    EXPECT_EQ(mode, 16);
    GetCtrlIndex(panel, 18, &index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(SetCtrlVal(panel, 18, 24), 0);
    GetCtrlIndex(panel, 18, &index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(static_cast<QComboBox *>(CtrlWidgetForTesting(panel, 18))->currentIndex(), 2);
    EXPECT_EQ(SetCtrlVal(panel, 18, 30), UIEValueNotInList);
    int n = 0;
    GetNumListItems(panel, 18, &n);
    EXPECT_EQ(n, 3);
    char label[32];
    GetLabelFromIndex(panel, 18, 0, label);
    EXPECT_STREQ(label, "Grey 8");
    int found = -1;
    EXPECT_EQ(GetIndexFromValue(panel, 18, &found, 8), 0);
    EXPECT_EQ(found, 0);
}

// Control 20 is a list whose item values are strings. Once it is cleared, its index is -1 and
// reading its value fails with UIEIndexOutOfRange. Inserting at -1 appends, and the first item put
// into the empty list ("2x50") becomes the choice. Inserting "1x100" at index 0 then moves that
// choice from index 0 to index 1.
TEST_F(ValueTest, ListsCanBeRefilled)
{
    char value[32];
    GetCtrlVal(panel, 20, value);
    EXPECT_STREQ(value, "10x10");
    ClearListCtrl(panel, 20);
    int n = -1, index = 0;
    GetNumListItems(panel, 20, &n);
    EXPECT_EQ(n, 0);
    GetCtrlIndex(panel, 20, &index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(GetCtrlVal(panel, 20, value), UIEIndexOutOfRange);
    InsertListItem(panel, 20, -1, "2 x 50", "2x50");
    InsertListItem(panel, 20, -1, "4 x 25", "4x25");
    InsertListItem(panel, 20, 0, "1 x 100", "1x100");
    GetNumListItems(panel, 20, &n);
    EXPECT_EQ(n, 3);
    GetCtrlIndex(panel, 20, &index);
    EXPECT_EQ(index, 1);  // the selection follows its item
    GetCtrlVal(panel, 20, value);
    EXPECT_STREQ(value, "2x50");
    // A count past the last item deletes to the last item, however large it is.
    ASSERT_EQ(DeleteListItem(panel, 20, 2, INT_MAX), 0);
    GetNumListItems(panel, 20, &n);
    EXPECT_EQ(n, 2);
    GetCtrlVal(panel, 20, value);
    EXPECT_STREQ(value, "2x50");
    // A count of -1 deletes from index 0 through to the last item, which empties the list.
    DeleteListItem(panel, 20, 0, -1);
    GetNumListItems(panel, 20, &n);
    EXPECT_EQ(n, 0);
}

// Every item call refuses a panel, a control or an item it does not have, and a control that is
// no ring or list, and leaves the ring as it was.
TEST_F(ValueTest, ItemCallsRefuseWhatTheyCannotReach)
{
    constexpr int ring = 18, numeric = 11;  // the ring holds 8, 16, 24 with 16 chosen
    const int n = 3;
    char label[32] = "";
    UiValue value;
    int out = 0;
    // Each entry runs one item call on a given panel and control. Only the calls marked
    // namesAnItem take an item index, and only they are also tried on the real ring, with index n
    // or -1, both outside 0 to 2.
    const struct {
        const char *call;
        std::function<int(int panel, int control)> run;
        bool namesAnItem;  // by an index past the items
    } calls[] = {
        {"ClearListCtrl", [](int p, int c) { return ClearListCtrl(p, c); }, false},
        {"GetNumListItems", [&](int p, int c) { return GetNumListItems(p, c, &out); }, false},
        {"InsertListItemValue",
         [](int p, int c) { return InsertListItemValue(p, c, 0, "x", UiValue::Of(1.0)); }, false},
        {"GetCtrlIndex", [&](int p, int c) { return GetCtrlIndex(p, c, &out); }, false},
        {"GetIndexFromValue", [&](int p, int c) { return GetIndexFromValue(p, c, &out, 16); },
         false},
        {"DeleteListItem", [](int p, int c) { return DeleteListItem(p, c, n, 1); }, true},
        {"DeleteListItem -1", [](int p, int c) { return DeleteListItem(p, c, -1, 1); }, true},
        {"SetCtrlIndex", [](int p, int c) { return SetCtrlIndex(p, c, n); }, true},
        {"SetCtrlIndex -1", [](int p, int c) { return SetCtrlIndex(p, c, -1); }, true},
        {"GetLabelFromIndex", [&](int p, int c) { return GetLabelFromIndex(p, c, n, label); },
         true},
        {"GetValueFromIndexValue",
         [&](int p, int c) { return GetValueFromIndexValue(p, c, -1, value); }, true},
    };
    // Each run has exactly one bad argument: a panel handle 1000 past the fixture's, control id
    // 999, or numeric control 11, which is neither a ring nor a list.
    for (const auto &t : calls) {
        SCOPED_TRACE(t.call);
        EXPECT_EQ(t.run(panel + 1000, ring), UIEBadPanelHandle);
        EXPECT_EQ(t.run(panel, 999), UIEBadControlId);
        EXPECT_EQ(t.run(panel, numeric), UIEWrongType);
        if (t.namesAnItem) {
            EXPECT_EQ(t.run(panel, ring), UIEIndexOutOfRange);
        }
        // Even ClearListCtrl, InsertListItemValue and DeleteListItem, which would change the ring
        // if they succeeded, must leave it with 3 items and index 1 chosen after every failed run.
        int count = 0, index = -1;
        GetNumListItems(panel, ring, &count);
        GetCtrlIndex(panel, ring, &index);
        EXPECT_EQ(count, n);
        EXPECT_EQ(index, 1);
    }
    // The form of GetLabelFromIndex that returns the label gives "" for an index past the items,
    // not an error code.
    EXPECT_EQ(GetLabelFromIndex(panel, ring, n), "");
    EXPECT_EQ(GetLabelFromIndex(panel, ring, 2), "RGB 24");
    EXPECT_EQ(GetIndexFromValue(panel, ring, &out, 30), UIEValueNotInList);
    // A value of neither kind is no item.
    EXPECT_EQ(InsertListItemValue(panel, ring, 0, "x", UiValue::Ptr(nullptr)), UIEWrongType);
    // A default UiValue holds no value and is refused in the same way; the count of 3 that follows
    // shows that neither refused insert added an item.
    EXPECT_EQ(InsertListItemValue(panel, ring, 0, "x", UiValue()), UIEWrongType);
    int count = 0;
    GetNumListItems(panel, ring, &count);
    EXPECT_EQ(count, n);
}

// Control 2 is a command button. Dimming it disables its widget, hiding it hides the widget, and
// the four geometry attributes together set the widget's rectangle. Controls 29 and 30 start
// hidden and dimmed from the resource. A pen width does not apply to a command button, id 99 does
// not exist, and a command button has no value to read.
TEST_F(ValueTest, CommonAttributes)
{
    int v = 0;
    EXPECT_EQ(SetCtrlAttribute(panel, 2, ATTR_DIMMED, 1), 0);
    GetCtrlAttribute(panel, 2, ATTR_DIMMED, &v);
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(static_cast<QWidget *>(CtrlWidgetForTesting(panel, 2))->isEnabled());
    SetCtrlAttribute(panel, 2, ATTR_VISIBLE, 0);
    GetCtrlAttribute(panel, 2, ATTR_VISIBLE, &v);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(static_cast<QWidget *>(CtrlWidgetForTesting(panel, 2))->isHidden());
    SetCtrlAttribute(panel, 2, ATTR_LEFT, 20);
    SetCtrlAttribute(panel, 2, ATTR_TOP, 30);
    SetCtrlAttribute(panel, 2, ATTR_WIDTH, 70);
    SetCtrlAttribute(panel, 2, ATTR_HEIGHT, 40);
    EXPECT_EQ(static_cast<QWidget *>(CtrlWidgetForTesting(panel, 2))->geometry(),
              QRect(20, 30, 70, 40));
    GetCtrlAttribute(panel, 2, ATTR_HEIGHT, &v);
    EXPECT_EQ(v, 40);
    GetCtrlAttribute(panel, 2, ATTR_CTRL_STYLE, &v);
    EXPECT_EQ(v, CTRL_COMMAND);
    GetCtrlAttribute(panel, 29, ATTR_VISIBLE, &v);
    EXPECT_EQ(v, 0);
    GetCtrlAttribute(panel, 30, ATTR_DIMMED, &v);
    EXPECT_EQ(v, 1);
    char name[64];
    GetCtrlAttribute(panel, 2, ATTR_CALLBACK_NAME, name);
    EXPECT_STREQ(name, "cb_Record");
    SetCtrlAttribute(panel, 11, ATTR_LABEL_TEXT, "Reduction");
    GetCtrlAttribute(panel, 11, ATTR_LABEL_TEXT, name);
    EXPECT_STREQ(name, "Reduction");
    EXPECT_EQ(SetCtrlAttribute(panel, 2, ATTR_PEN_WIDTH, 3), UIEInvalidAttribute);
    EXPECT_EQ(SetCtrlAttribute(panel, 99, ATTR_DIMMED, 1), UIEBadControlId);
    EXPECT_EQ(GetCtrlVal(panel, 2, &v), UIEWrongType);
}

TEST_F(ValueTest, ZPlaneOrderPutsLaterControlsInFront)
{
    // A lower z-plane position is nearer the front. Control 26 starts before 19, and moving 19 to
    // position 0 pushes 26 to a position above 0.
    int z19 = -1, z26 = -1;
    GetCtrlAttribute(panel, 19, ATTR_ZPLANE_POSITION, &z19);
    GetCtrlAttribute(panel, 26, ATTR_ZPLANE_POSITION, &z26);
    EXPECT_LT(z26, z19);
    SetCtrlAttribute(panel, 19, ATTR_ZPLANE_POSITION, 0);
    GetCtrlAttribute(panel, 19, ATTR_ZPLANE_POSITION, &z19);
    GetCtrlAttribute(panel, 26, ATTR_ZPLANE_POSITION, &z26);
    EXPECT_EQ(z19, 0);
    EXPECT_GT(z26, 0);
    // Qt stacks the later child above: the front canvas is the client's last child of the two.
    auto *client = static_cast<QWidget *>(PanelClientWidgetForTesting(panel));
    auto children = client->children();
    EXPECT_GT(children.indexOf(static_cast<QObject *>(CtrlWidgetForTesting(panel, 19))),
              children.indexOf(static_cast<QObject *>(CtrlWidgetForTesting(panel, 26))));
}

TEST_F(ValueTest, CallbackDataAndFunction)
{
    // These counters are static because a lambda can convert to the plain callback function
    // pointer only if it captures nothing. They are reset here because statics keep their values
    // when the test is run again.
    static int calls = 0;
    static void *seen = nullptr;
    calls = 0;
    auto cb = [](int, int, int event, void *data, int, int) -> int {
        if (event == EVENT_COMMIT) {
            ++calls;
            seen = data;
        }
        return 0;
    };
    int marker = 0;
    EXPECT_EQ(InstallCtrlCallback(panel, 2, cb, &marker), 0);
    static_cast<QAbstractButton *>(CtrlWidgetForTesting(panel, 2))->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, &marker);
    // First the data is cleared, then the function pointer. After that, a click reaches no
    // callback, so the count stays at 1.
    SetCtrlAttribute(panel, 2, ATTR_CALLBACK_DATA, nullptr);
    void *data = &marker;
    GetCtrlAttribute(panel, 2, ATTR_CALLBACK_DATA, &data);
    EXPECT_EQ(data, nullptr);
    SetCtrlAttribute(panel, 2, ATTR_CALLBACK_FUNCTION_POINTER,
                     static_cast<CtrlCallbackPtr>(nullptr));
    static_cast<QAbstractButton *>(CtrlWidgetForTesting(panel, 2))->click();
    EXPECT_EQ(calls, 1);
}

// Controls and panels take a pointer for their callback data, or the number 0 for none; any
// other number or a text is refused and leaves the data as it was.
TEST_F(ValueTest, CallbackDataTakesAPointerOrZeroOnly)
{
    int marker = 0;
    // Each target pairs a setter that takes any UiValue with a getter for the stored pointer, so
    // the control and the panel go through the same checks.
    struct Target {
        const char *name;
        std::function<int(const UiValue &)> set;
        std::function<void *()> get;
    } targets[] = {
        {"control",
         [this](const UiValue &v) {
             return SetCtrlAttributeValue(panel, 2, ATTR_CALLBACK_DATA, v);
         },
         [this] {
             void *d = nullptr;
             GetCtrlAttribute(panel, 2, ATTR_CALLBACK_DATA, &d);
             return d;
         }},
        {"panel",
         [this](const UiValue &v) { return SetPanelAttributeValue(panel, ATTR_CALLBACK_DATA, v); },
         [this] {
             void *d = nullptr;
             GetPanelAttribute(panel, ATTR_CALLBACK_DATA, &d);
             return d;
         }},
    };
    for (const Target &t : targets) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.set(UiValue::Ptr(&marker)), 0);
        EXPECT_EQ(t.get(), &marker);
        EXPECT_EQ(t.set(UiValue::Of(5)), UIEWrongType);
        EXPECT_EQ(t.set(UiValue::Of(std::string("none"))), UIEWrongType);
        EXPECT_EQ(t.get(), &marker) << "a refused value leaves the data";
        // The number 0 is taken as "no data" and reads back as nullptr, unlike 5, which was
        // refused.
        EXPECT_EQ(t.set(UiValue::Of(0)), 0);
        EXPECT_EQ(t.get(), nullptr);
    }
}

// Discarding control 2 records exactly one EVENT_DISCARD of kind 'c'. After that, its id is
// unknown to attribute calls and gives UIEBadControlId.
TEST_F(ValueTest, DiscardCtrl)
{
    EXPECT_EQ(DiscardCtrl(panel, 2), 0);
    EXPECT_EQ(Rec().Of('c', EVENT_DISCARD).size(), 1u);
    EXPECT_EQ(SetCtrlAttribute(panel, 2, ATTR_DIMMED, 1), UIEBadControlId);
}

}  // namespace
