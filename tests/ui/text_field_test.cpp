/*
 * Feeds text and key events to a single-line and a multi-line input field and checks their text,
 * caret, focus and change reports. The helper type sends a batch and then runs one input frame, so
 * the events of a batch must take effect in the order they were sent. Text is UTF-8: the caret is
 * a byte offset kept on code point boundaries, while backspace and the character limit work in
 * whole code points. The last test uses labels instead and checks that their texts reach the run
 * report.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/run_report.h"
#include "ui/ui_fixture.h"

namespace bl::test {
namespace {

class TextFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject& root = makeCanvas("Contact");
    subject = &makeInputField(root, "Subject", UiLayout::centered({0, 100}, {600, 60}), "Subject");
    message = &makeInputField(root, "Message", UiLayout::centered({0, -100}, {600, 200}), "Message", true);
    subject->onValueChanged += [this](const std::string& t) { changes.push_back(t); };
  }
  void type(std::initializer_list<SDL_Event> events) {
    for (const auto& e : events) send(e);
    inputFrame();
  }
  InputField* subject = nullptr;
  InputField* message = nullptr;
  std::vector<std::string> changes;
};

TEST_F(TextFieldTest, ClickFocusesThenTakesUtf8AndBackspace) {
  type({textEvent("x")});
  EXPECT_EQ(subject->text(), "") << "typing without focus goes nowhere";
  mouseClick(centerOf(*subject));
  ASSERT_TRUE(subject->isFocused());
  // "Grüße €" typed in pieces; backspace must remove whole code points.
  type({textEvent("Gr\xc3\xbc\xc3\x9f"), textEvent("e "), textEvent("\xe2\x82\xac")});
  EXPECT_EQ(subject->text(),
            "Gr\xc3\xbc\xc3\x9f"
            "e \xe2\x82\xac");
  type({keyEvent(SDLK_BACKSPACE, true)});
  EXPECT_EQ(subject->text(),
            "Gr\xc3\xbc\xc3\x9f"
            "e ");
  // Three removals in one frame take the space, the "e" and then both bytes of the sharp s.
  type({keyEvent(SDLK_BACKSPACE, true), keyEvent(SDLK_BACKSPACE, true, true),
        keyEvent(SDLK_BACKSPACE, true, true)});
  EXPECT_EQ(subject->text(), "Gr\xc3\xbc");
  EXPECT_EQ(subject->textComponent->text(), subject->text());
  EXPECT_FALSE(subject->placeholder->gameObject().activeSelf());
  EXPECT_EQ(changes.back(), "Gr\xc3\xbc");
  EXPECT_EQ(message->text(), "");
}

TEST_F(TextFieldTest, CaretMovesByCodePointAndInsertsThere) {
  subject->focus();
  type({textEvent("a\xc3\xa9z")});
  // The text is 1 + 2 + 1 = 4 bytes long, so the caret goes from 4 to 3 and then over the two-byte
  // letter to 1.
  type({keyEvent(SDLK_LEFT, true), keyEvent(SDLK_LEFT, true)});
  EXPECT_EQ(subject->caret(), 1u);
  type({keyEvent(SDLK_RIGHT, true)});
  EXPECT_EQ(subject->caret(), 3u) << "the caret steps over the two bytes of an e-acute";
  // The dash goes in at byte 3, before the "z". Home and Delete then remove the "a", and End puts
  // the "!" last.
  type({textEvent("-"), keyEvent(SDLK_HOME, true), keyEvent(SDLK_DELETE, true), keyEvent(SDLK_END, true),
        textEvent("!")});
  EXPECT_EQ(subject->text(), "\xc3\xa9-z!");
  subject->setCaret(1);  // inside the e-acute: snaps back to its start
  EXPECT_EQ(subject->caret(), 0u);
  type({keyEvent(SDLK_BACKSPACE, true)});
  EXPECT_EQ(subject->text(), "\xc3\xa9-z!") << "backspace at the start does nothing";
}

TEST_F(TextFieldTest, ReturnEndsASingleLineFieldButBreaksAMultiLineOne) {
  std::string ended;
  subject->onEndEdit += [&](const std::string& t) { ended = t; };
  subject->focus();
  // Return ends editing in the middle of the batch, so the text after it arrives without a focused
  // field and is dropped.
  type({textEvent("Hi"), keyEvent(SDLK_RETURN, true), textEvent("lost")});
  EXPECT_EQ(ended, "Hi");
  EXPECT_FALSE(subject->isFocused());
  EXPECT_EQ(subject->text(), "Hi");

  message->focus();
  // The Return key adds a line break here, while the tab inside the text event is filtered out.
  type({textEvent("one"), keyEvent(SDLK_RETURN, true), textEvent("two\ttab")});
  EXPECT_EQ(message->text(), "one\ntwotab") << "control characters are dropped";
}

TEST_F(TextFieldTest, ClickElsewhereEndsEditing) {
  mouseClick(centerOf(*subject));
  mouseClick(centerOf(*message));
  EXPECT_FALSE(subject->isFocused());
  EXPECT_TRUE(message->isFocused());
  mouseClick({5, 5});
  EXPECT_EQ(InputField::focused(), nullptr);
}

TEST_F(TextFieldTest, CharacterLimitCountsCodePoints) {
  subject->characterLimit = 3;
  subject->focus();
  // Four letters of two bytes each: the limit of 3 keeps three letters, which are six bytes. Text
  // set from code is cut in the same way.
  type({textEvent("\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f")});
  EXPECT_EQ(subject->text(), "\xc3\xa4\xc3\xb6\xc3\xbc");
  subject->setText("abcdef");
  EXPECT_EQ(subject->text(), "abc");
}

TEST_F(TextFieldTest, HidingTheFieldEndsEditing) {
  subject->focus();
  subject->gameObject().setActive(false);
  EXPECT_EQ(InputField::focused(), nullptr);
  type({textEvent("x")});
  EXPECT_EQ(subject->text(), "");
}

TEST_F(TextFieldTest, LabelChangesGoToTheRunReport) {
  RunReport::reset();
  // Recording must be on before the label is made, because its first text is the first entry
  // expected below.
  RunReport::setRecording(true);
  GameObject& root = makeCanvas("HUD");
  Text& lap = makeLabel(root, "LapText", UiLayout::centered({0, 0}, {200, 50}), "Lap 1/3");
  lap.setText("Lap 1/3");  // unchanged: not a change
  lap.setText("Lap 2/3");
  nlohmann::json labels = RunReport::build()["labels"];
  RunReport::setRecording(false);
  // The report is shared state, so it is emptied again once build has copied out the labels.
  RunReport::reset();
  std::vector<std::string> texts;
  for (auto& l : labels)
    if (l["object"] == "LapText") texts.push_back(l["text"]);
  EXPECT_EQ(texts, (std::vector<std::string>{"Lap 1/3", "Lap 2/3"}));
}

}  // namespace
}  // namespace bl::test
