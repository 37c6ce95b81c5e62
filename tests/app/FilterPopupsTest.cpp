// The custom-filter dialogs worked from inside their own loop: every control against its field of
// the record, the name cut to its buffer, OK, Cancel, the close box and Esc, a second opening,
// the channel dialog's alpha controls, the help and confirmation boxes.

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "app/FilterPopups.h"
#include "filters/GraphicFilter.h"
#include "platform/testing/UserInput.h"
#include "resources/CustomFilterIds.h"
#include "resources/Panels.h"

namespace {

// One dialog: how to open it on its custom record, the record's numbers in control order from
// control 3, its name and the name's capacity.
struct Kind {
    const char *what;
    const int *panel;
    // Opens the dialog on its custom record and returns the popup's result; the step meant to run
    // inside the dialog must be queued first, as OpenWith does.
    std::function<int()> open;
    // Pointers into the record in control order: control 3 + i edits *fields[i].
    std::function<std::vector<int32_t *>()> fields;
    const char **name;
    // 15 for the 1x1 and channel dialogs, 19 for 3x3 and 5x5; on OK the typed name is cut to this
    // length.
    std::size_t keep;  // characters of the name kept
};

std::vector<int32_t *> Fields1x1()
{
    return {&FilterCustom1x1.Mult, &FilterCustom1x1.Div, &FilterCustom1x1.Bias};
}
// Each matrix cell in storage order, then Div, then Bias.
template <typename R> std::vector<int32_t *> MatDivBias(R &r)
{
    std::vector<int32_t *> f;
    for (int32_t &m : r.Mat)
        f.push_back(&m);
    f.push_back(&r.Div);
    f.push_back(&r.Bias);
    return f;
}
// Four rows, each holding its matrix cells and then that row's Div and Bias; with four cells per
// row that makes six controls per row and 24 in all, controls 3 to 26.
std::vector<int32_t *> Fields1C()
{
    std::vector<int32_t *> f;
    for (int r = 0; r < 4; ++r) {
        for (int32_t &m : FilterCustom1C.Mat[r])
            f.push_back(&m);
        f.push_back(&FilterCustom1C.Div[r]);
        f.push_back(&FilterCustom1C.Bias[r]);
    }
    return f;
}

// The channel dialog is opened with a second argument of 1, so its alpha controls are not dimmed
// and can be operated like the rest.
const Kind Kinds[] = {
    {"1x1", &PnlFilter1x1, [] { return Filter1x1Popup(&FilterCustom1x1); }, Fields1x1,
     &FilterCustom1x1.Name, 15},
    {"3x3", &PnlFilter3x3, [] { return Filter3x3Popup(&FilterCustom3x3); },
     [] { return MatDivBias(FilterCustom3x3); }, &FilterCustom3x3.Name, 19},
    {"5x5", &PnlFilter5x5, [] { return Filter5x5Popup(&FilterCustom5x5); },
     [] { return MatDivBias(FilterCustom5x5); }, &FilterCustom5x5.Name, 19},
    {"channel", &PnlFilter1C, [] { return Filter1CPopup(&FilterCustom1C, 1); }, Fields1C,
     &FilterCustom1C.Name, 15},
};

// The custom records as the program starts with them.
struct Saved {
    // Copied once, at the first call of Start, so these are the values seen before any test
    // changed them.
    Filter1x1Def f1 = FilterCustom1x1;
    Filter3x3Def f3 = FilterCustom3x3;
    Filter5x5Def f5 = FilterCustom5x5;
    Filter1CDef fc = FilterCustom1C;
    std::string n1 = FilterCustom1x1Name, n3 = FilterCustom3x3Name, n5 = FilterCustom5x5Name,
                nc = FilterCustom1CName;
    void Restore() const
    {
        FilterCustom1x1 = f1;
        FilterCustom3x3 = f3;
        FilterCustom5x5 = f5;
        FilterCustom1C = fc;
        std::strcpy(FilterCustom1x1Name, n1.c_str());
        std::strcpy(FilterCustom3x3Name, n3.c_str());
        std::strcpy(FilterCustom5x5Name, n5.c_str());
        std::strcpy(FilterCustom1CName, nc.c_str());
    }
};
// A function-local static is created at its first call; SetUp calls Start before any dialog runs,
// so the first test's edits are not captured.
const Saved &Start()
{
    static const Saved saved;
    return saved;
}

class FilterPopupsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        RegisterTessaviewCallbacks();
    }
    void TearDown() override
    {
        // Every test ends by restoring the start records, so values numbered in one test never
        // reach the next.
        Start().Restore();
        AppTest::TearDown();
    }
    // Opens the dialog with the step run from inside its loop; the opening's result.
    static int OpenWith(const Kind &k, std::function<void()> step)
    {
        // The step is queued before the open because the popup blocks in its own loop until
        // something ends it; queued after the open, it would never run while the dialog waits.
        RunInNextLoopForTesting(std::move(step));
        return k.open();
    }
    // Gives each field the distinct value base + i: base 100 gives 100, 101 and 102 for Mult, Div
    // and Bias, so a control wired to the wrong field shows the wrong number.
    static void Number(const std::vector<int32_t *> &fields, int base)
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
            *fields[i] = base + static_cast<int>(i);
    }
};

TEST_F(FilterPopupsTest, EachControlShowsAndTakesItsFieldAndTheNameIsCut)
{
    for (const Kind &k : Kinds) {
        SCOPED_TRACE(k.what);
        const std::vector<int32_t *> fields = k.fields();
        Number(fields, 100);
        const std::string start = *k.name;
        std::vector<int> shown;
        std::string shownName;
        // Longer than both keep lengths, so the cut to 15 or 19 characters shows.
        const std::string typed = "A name much longer than any buffer";
        const int rc = OpenWith(k, [&] {
            EXPECT_EQ(PanelAttr(*k.panel, ATTR_VISIBLE), 1);
            shownName = GetCtrlString(*k.panel, 2);
            for (std::size_t i = 0; i < fields.size(); ++i) {
                // Each control's shown value is read before it is set to -(1000 + i), a value no
                // field held before.
                shown.push_back(CtrlVal(*k.panel, 3 + static_cast<int>(i)));
                ASSERT_EQ(
                    OperateCtrl(*k.panel, 3 + static_cast<int>(i), -(1000 + static_cast<int>(i))),
                    0);
            }
            ASSERT_EQ(OperateCtrl(*k.panel, 2, typed), 0);
            // The record still holds 100 while the dialog is open: values are written back only on
            // OK.
            EXPECT_EQ(*fields[0], 100) << "nothing taken before OK";
            ASSERT_EQ(ClickCtrl(*k.panel, 40), 0);
        });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(PanelAttr(*k.panel, ATTR_VISIBLE), 0) << "hidden once it has ended";
        EXPECT_EQ(shownName, start);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(shown[i], 100 + static_cast<int>(i)) << "control " << 3 + i;
            EXPECT_EQ(*fields[i], -(1000 + static_cast<int>(i))) << "field of control " << 3 + i;
        }
        // A keep of 15 leaves "A name much lon"; a keep of 19 leaves "A name much longer " with
        // its trailing space.
        EXPECT_EQ(std::string(*k.name), typed.substr(0, k.keep));
    }
}

// Cancel (clicked, or Return on it), the close box and Esc leave the record; the next opening shows the record, not the
// abandoned entries; OK without a change writes the record's own values back.
TEST_F(FilterPopupsTest, CancelTheCloseBoxAndEscLeaveTheRecord)
{
    struct Way {
        const char *what;
        std::function<void(int panel)> leave;
    } ways[] = {
        {"Cancel", [](int p) { ASSERT_EQ(ClickCtrl(p, 41), 0); }},
        {"close box", [](int p) { ASSERT_EQ(ClickCloseBox(p), 0); }},
        {"Esc", [](int p) { ASSERT_EQ(PressKey(p, 3, VAL_ESC_VKEY), 0); }},
        {"Return on Cancel", [](int p) { ASSERT_EQ(PressKeyInFocus(p, 41, VAL_ENTER_VKEY), 0); }},
    };
    for (const Kind &k : Kinds) {
        for (const Way &w : ways) {
            SCOPED_TRACE(std::string(k.what) + ", " + w.what);
            const std::vector<int32_t *> fields = k.fields();
            // Base 7 puts 7 in field 0, the field that the abandoned 999 must not replace.
            Number(fields, 7);
            const std::string name = *k.name;
            EXPECT_EQ(OpenWith(k,
                               [&] {
                                   ASSERT_EQ(OperateCtrl(*k.panel, 3, 999), 0);
                                   ASSERT_EQ(OperateCtrl(*k.panel, 2, "abandoned"), 0);
                                   w.leave(*k.panel);
                               }),
                      0);
            EXPECT_EQ(*fields[0], 7);
            EXPECT_EQ(std::string(*k.name), name);
            EXPECT_EQ(PanelAttr(*k.panel, ATTR_VISIBLE), 0);

            // -1 remains if the step never ran.
            int again = -1;
            std::string againName;
            EXPECT_EQ(OpenWith(k,
                               [&] {
                                   again = CtrlVal(*k.panel, 3);
                                   againName = GetCtrlString(*k.panel, 2);
                                   // OK pressed with Return, where the focus is on it.
                                   ASSERT_EQ(PressKeyInFocus(*k.panel, 40, VAL_ENTER_VKEY), 0);
                               }),
                      0);
            EXPECT_EQ(again, 7) << "the record, not the abandoned entry";
            EXPECT_EQ(againName, name);
            for (std::size_t i = 0; i < fields.size(); ++i)
                EXPECT_EQ(*fields[i], 7 + static_cast<int>(i)) << "OK without a change";
            EXPECT_EQ(std::string(*k.name), name);
        }
    }
}

// OK takes a zero Div and stores it without substitution.
TEST_F(FilterPopupsTest, ADivisorOfZeroIsStoredAsItIs)
{
    const Kind &k = Kinds[0];
    EXPECT_EQ(OpenWith(k,
                       [&] {
                           ASSERT_EQ(OperateCtrl(*k.panel, FILTER1X1_DIV, 0), 0);
                           ASSERT_EQ(ClickCtrl(*k.panel, FILTER1X1_OK), 0);
                       }),
              0);
    EXPECT_EQ(FilterCustom1x1.Div, 0);
}

TEST_F(FilterPopupsTest, TheChannelDialogsAlphaControlsAreDimmedUnless32Bits)
{
    // The alpha cells: Mat[r][3] of rows 0 to 2 (controls 6, 12 and 18) and every control of row 3
    // (21 to 26).
    const int alpha[] = {6, 12, 18, 21, 22, 23, 24, 25, 26};
    // The order 0, 1, 0 checks the dimming both ways and that it is lifted and then applied again
    // on the next 24-bit opening.
    for (int is32 : {0, 1, 0}) {
        SCOPED_TRACE(is32);
        std::vector<int> dimmed, others;
        RunInNextLoopForTesting([&] {
            for (int c = 3; c <= 26; ++c) {
                const bool isAlpha =
                    std::find(std::begin(alpha), std::end(alpha), c) != std::end(alpha);
                (isAlpha ? dimmed : others).push_back(CtrlAttr(PnlFilter1C, c, ATTR_DIMMED));
            }
            ASSERT_EQ(ClickCtrl(PnlFilter1C, FILTER1C_OK), 0);
        });
        // Mat[3][3] is control 24; set to 5 outside the dialog and left alone inside it, it must
        // come back as 5 whether its control is dimmed or not.
        FilterCustom1C.Mat[3][3] = 5;  // the dimmed fields come back as they are
        EXPECT_EQ(Filter1CPopup(&FilterCustom1C, is32), 0);
        // The 9 alpha controls and 15 others together make the 24 controls from 3 to 26.
        EXPECT_EQ(dimmed, std::vector<int>(9, is32 ? 0 : 1));
        EXPECT_EQ(others, std::vector<int>(15, 0));
        EXPECT_EQ(FilterCustom1C.Mat[3][3], 5);
    }
}

TEST_F(FilterPopupsTest, HelpAndConfirmationBoxesLeaveTheDialogOpen)
{
    struct Case {
        const Kind &kind;
        int control;
        const char *title;
    } cases[] = {
        {Kinds[0], FILTER1X1_MULT, "Custom 3x3 Filter Help"},
        {Kinds[1], FILTER3X3_MAT_CC, "Custom Filter Help"},
        {Kinds[2], FILTER5X5_DIV, "Custom 5x5 Filter Help"},
        {Kinds[3], FILTER1C_G_BIAS, "Custom Inter-Channel Filter Help"},
        {Kinds[0], FILTER1X1_OK, "Confirm Custom Filter values"},
        {Kinds[3], FILTER1C_OK, "Confirm Custom Filter values"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const std::size_t before = ShownPopups().size();
        int visibleAfterBox = -1;
        EXPECT_EQ(OpenWith(c.kind,
                           [&] {
                               // One queued reply answers the single help or confirmation box, so
                               // the right-click returns and the step goes on.
                               QueueMessageOk();
                               ASSERT_EQ(RightClickCtrl(*c.kind.panel, c.control), 0);
                               visibleAfterBox = PanelAttr(*c.kind.panel, ATTR_VISIBLE);
                               // A right-click on Cancel (control 41) shows no box: only the
                               // control's box adds to the count, which ends at before + 1.
                               ASSERT_EQ(RightClickCtrl(*c.kind.panel, 41), 0);  // nothing
                               // Cancel ends the dialog's loop, so OpenWith returns.
                               ASSERT_EQ(ClickCtrl(*c.kind.panel, 41), 0);
                           }),
                  0);
        ASSERT_EQ(ShownPopups().size(), before + 1);
        EXPECT_EQ(ShownPopups().back().title, c.title);
        EXPECT_EQ(visibleAfterBox, 1);
    }
    // Box 4 is the fifth shown in this test, the confirmation from the 1x1 dialog's OK; box 2 is
    // the 5x5 help.
    EXPECT_EQ(ShownPopups()[4].message, "Apply the custom values of your filter.");
    EXPECT_EQ(ShownPopups()[2].message,
              "This is very similar to 3x3 filters but it uses the 25 surrounding pixels.");
}

TEST_F(FilterPopupsTest, ANullRecordShowsNothing)
{
    // Each popup returns -1 on a null record, and no panel or message box appears.
    EXPECT_EQ(Filter1x1Popup(nullptr), -1);
    EXPECT_EQ(Filter3x3Popup(nullptr), -1);
    EXPECT_EQ(Filter5x5Popup(nullptr), -1);
    EXPECT_EQ(Filter1CPopup(nullptr, 1), -1);
    for (const Kind &k : Kinds)
        EXPECT_EQ(PanelAttr(*k.panel, ATTR_VISIBLE), 0);
    EXPECT_TRUE(ShownPopups().empty());
}

}  // namespace
