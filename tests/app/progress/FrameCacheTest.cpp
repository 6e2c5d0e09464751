// The frame cache: one frame per key, the front frame saved when another comes, stale marks by mode
// and contract, the dictionaries emptied when the project closes; and the frames' settings.
#include "app/shell/uFrameDictionaries.h"
#include "tests/app/progress/FrameTestSupport.h"

#include <QFrame>

namespace progress_test {
namespace {

class FrameCacheTest : public FrameProject {
 protected:
  void SetUp() override {
    FrameProject::SetUp();
    ReleaseProjectFrames();
    panel = std::make_unique<QFrame>();
    other = std::make_unique<QFrame>();
  }
  void TearDown() override {
    ReleaseProjectFrames();
    panel.reset();
    other.reset();
    FrameProject::TearDown();
  }
  static TSelfData Context(const QString& node, const QString& contract = "c1") {
    TSelfData context;
    context.TreeGUIDA = node;
    context.HTGUID = contract;
    return context;
  }
  static TRecordingFrame* Show(const QString& className, QWidget* host, const QString& node,
                               const QString& contract = "c1") {
    return static_cast<TRecordingFrame*>(ShowFrameInPanel(RecordingClass(className), host, Context(node, contract)));
  }
  static bool Stale(TfmBaseFarme* frame) { return TfmBaseFarme::LookupKeyValue(frame->FFrameKey, frame->FLoadStamp); }

  std::unique_ptr<QFrame> panel, other;
};

TEST_F(FrameCacheTest, OneFramePerKeyAndTheFrontFrameIsSavedFirst) {
  TRecordingFrame* notes = Show("TfmProGCSM", panel.get(), "n1");
  EXPECT_EQ(notes->inits, 1);
  EXPECT_EQ(notes->loads, 1);
  EXPECT_EQ(notes->saves, 0) << "the first frame shown saves nothing";
  EXPECT_EQ(notes->FFrameKey, "TfmProGCSMn1");
  EXPECT_EQ(notes->FSelfData.TreeGUIDA, "n1");

  TRecordingFrame* summary = Show("TfmProHTNPar", panel.get(), "t1");
  EXPECT_EQ(notes->saves, 1) << "the frame leaving the front";
  EXPECT_EQ(summary->saves, 0);
  // Shown again: the same frame, saved as the frame at the front, refreshed with its own context.
  TSelfData changed = Context("t1");
  changed.Period = 9;
  TfmBaseFarme* again = ShowFrameInPanel(RecordingClass("TfmProHTNPar"), panel.get(), changed);
  EXPECT_EQ(again, summary);
  EXPECT_EQ(summary->saves, 1);
  EXPECT_EQ(summary->refreshes, 1);
  EXPECT_EQ(summary->loads, 1);
  EXPECT_EQ(summary->FSelfData.Period, 0) << "a cached frame keeps the context of its last load";
  EXPECT_TRUE(summary->isVisibleTo(panel.get()));
  EXPECT_FALSE(notes->isVisibleTo(panel.get())) << "frames of other keys stay behind";
  EXPECT_EQ(ActivePanelFrame(), summary);

  // Another node: another frame of the same class.
  TRecordingFrame* summary2 = Show("TfmProHTNPar", panel.get(), "t2");
  EXPECT_NE(summary2, summary);
  EXPECT_EQ(FindFrame("TfmProHTNPart1"), summary);
  EXPECT_EQ(FindFrame(PlainFrameKey("TfmProHTNPar", Context("t2"), 0)), summary2) << "number 0 adds nothing";
  EXPECT_EQ(FindFrame("TfmProHTNPart3"), nullptr);

  // A frame made inside a control stays behind, changes no front key and gets no stamp.
  TfmBaseFarme* behind = ShowFrameInControl(RecordingClass("TfmProFYHZ"), other.get(), Context("t2"), 0);
  EXPECT_TRUE(behind->FFrameKey.isEmpty());
  EXPECT_EQ(ActivePanelFrame(), summary2);
  EXPECT_EQ(summary2->saves, 0);
  EXPECT_EQ(FindFrame("TfmProFYHZt2"), behind);
  EXPECT_EQ(ShowFrameInControl(RecordingClass("TfmProFYHZ"), other.get(), Context("t2"), 0), behind);
  // Shown in the panel later: a frame of its own, found first from then on.
  TfmBaseFarme* front = ShowFrameInPanel(RecordingClass("TfmProFYHZ"), panel.get(), Context("t2"));
  EXPECT_NE(front, behind);
  EXPECT_EQ(FindFrame("TfmProFYHZt2"), front);
}

TEST_F(FrameCacheTest, StaleMarksByModeAndContract) {
  TRecordingFrame* items = Show("TfmProFBFXA", panel.get(), "u1");
  TRecordingFrame* sum = Show("TfmProHTNPar", panel.get(), "u1");
  TRecordingFrame* labour = Show("TfmProRGFTCPar", panel.get(), "u1");
  TRecordingFrame* material = Show("TfmCLFTCHZ", panel.get(), "m1");
  TRecordingFrame* notes = Show("TfmProGCSM", panel.get(), "n1");
  TRecordingFrame* otherContract = Show("TfmProFBFXA", panel.get(), "x1", "c2");
  TfmBaseFarme* behind = ShowFrameInControl(RecordingClass("TfmProFYHZ"), other.get(), Context("u1"), 0);
  for (TfmBaseFarme* f : {static_cast<TfmBaseFarme*>(items), static_cast<TfmBaseFarme*>(sum), behind})
    EXPECT_FALSE(Stale(f)) << "a load leaves a frame fresh, also within the same millisecond";

  // Mode 0, flag 4096: the material frames ("TfmCLFTC" covers TfmCLFTCHZ) of this contract only.
  TfmBaseFarme::MarkFramesStale(Context("any"), 4096, 0);
  EXPECT_TRUE(Stale(material));
  EXPECT_FALSE(Stale(material)) << "the frame took the new stamp over";
  EXPECT_FALSE(Stale(items));
  // Flag 8: every progress sheet but the notes; the other contract's and the control's frames stay.
  TfmBaseFarme::MarkFramesStale(Context("any"), 8, 0);
  for (TfmBaseFarme* f : {static_cast<TfmBaseFarme*>(items), static_cast<TfmBaseFarme*>(sum),
                          static_cast<TfmBaseFarme*>(labour), static_cast<TfmBaseFarme*>(material)})
    EXPECT_TRUE(Stale(f)) << f->FFrameKey.toStdString();
  EXPECT_FALSE(Stale(notes));
  EXPECT_FALSE(Stale(otherContract));
  EXPECT_FALSE(TfmBaseFarme::LookupKeyValue(QString(), behind->FLoadStamp));
  TfmBaseFarme::MarkFramesStale(Context("any"), 1, 0);
  EXPECT_TRUE(Stale(notes));

  // Mode 1: the first flag of the order only, for the context's node.
  TfmBaseFarme::MarkFramesStale(Context("u1"), 32 | 16, 1);
  EXPECT_TRUE(Stale(items));
  EXPECT_FALSE(Stale(sum));
  TfmBaseFarme::MarkFramesStale(Context("u1"), 16, 1);
  EXPECT_TRUE(Stale(sum));
  TfmBaseFarme::MarkFramesStale(Context("u1"), 2, 1);
  TfmBaseFarme::MarkFramesStale(Context("u1"), 8, 7);
  EXPECT_FALSE(Stale(items)) << "other flags and modes do nothing";
}

TEST_F(FrameCacheTest, ClosingTheProjectLeavesNoFrameToFindOrToWrite) {
  CreateFrameDictionaries();
  TRecordingFrame* first = Show("TfmProGCSM", panel.get(), "n1");
  Show("TfmProJDFYHZ", panel.get(), "n1");
  int written = 0;
  QPointer<TRecordingFrame> front = static_cast<TRecordingFrame*>(ActivePanelFrame());
  front->onSave = [&written] { ++written; };
  SaveFrontFrames();
  EXPECT_EQ(written, 1) << "saving the project saves the frame at the front";
  EXPECT_EQ(first->saves, 1);

  QPointer<TRecordingFrame> firstAlive = first;
  ReleaseProjectFrames();
  EXPECT_TRUE(firstAlive.isNull());
  EXPECT_TRUE(front.isNull());
  EXPECT_EQ(FindFrame("TfmProGCSMn1"), nullptr);
  EXPECT_EQ(ActivePanelFrame(), nullptr);
  SaveFrontFrames();
  EXPECT_EQ(written, 1);
  // The next project's first frame saves nothing of the last one's.
  TRecordingFrame* next = Show("TfmProGCSM", panel.get(), "n1");
  EXPECT_EQ(next->loads, 1);
  EXPECT_EQ(written, 1);
}

TEST_F(FrameCacheTest, SettingsAreKeptPerFrameClassControlAndKey) {
  TRecordingFrame a(nullptr, "TfmProQTXM");
  TRecordingFrame b(nullptr, "TfmProQTXM");
  TRecordingFrame otherClass(nullptr, "TfmProFYHZ");
  a.SaveFocusedRow("qryHTNQTXM", "node1c1", "row1");
  b.SaveFocusedRow("qryHTNQTXM", "node2c1", "row2");
  EXPECT_EQ(b.GetConfig()->ReadFocused("qryHTNQTXM", "node2c1"), "row2");
  TRecordingFrame c(nullptr, "TfmProQTXM");
  EXPECT_EQ(c.GetConfig()->ReadFocused("qryHTNQTXM", "node1c1"), "row1") << "the class shares its rows";
  EXPECT_EQ(c.GetConfig()->ReadFocused("qryHTNQTXM", "node2c1"), "row2");
  EXPECT_EQ(c.GetConfig()->ReadFocused("qryHTNQTXM", "NODE1C1"), "") << "keys compare exactly";
  EXPECT_EQ(otherClass.GetConfig()->ReadFocused("qryHTNQTXM", "node1c1"), "");
  EXPECT_EQ(c.GetConfig()->ReadValue("qryHTNQTXM", "node1c1"), "") << "the plain name finds no focused row";

  a.SaveFocusedRow("qryHTNQTXM", "node1c1", "row1b");
  EXPECT_EQ(Count("Select Count(*) From FormConfig Where Form = 'TfmProQTXM' And Control = 'qryHTNQTXM-Focused' "
                  "And Key = 'node1c1'"),
            1)
      << "the second write edits the row";
  EXPECT_EQ(Scalar("Select Value From FormConfig Where Form = 'TfmProQTXM' And Key = 'node1c1'").toString(), "row1b");

  // Without a project database nothing is written, and nothing is said.
  DisconnectProjectDB();
  TRecordingFrame offline(nullptr, "TfmProQTXM");
  EXPECT_NO_THROW(offline.GetConfig()->WriteValue("x", "y", "z"));
  EXPECT_TRUE(shown_.isEmpty());
}

}  // namespace
}  // namespace progress_test
