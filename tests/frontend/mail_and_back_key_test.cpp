// The contact mail's URI and escaping, and the back key on every screen that
// has one.
#include "frontend/back_to_scene_script.h"
#include "frontend/frontend_config.h"
#include "frontend/get_text_from_server_script.h"
#include "frontend/main_menu_script.h"
#include "frontend/send_mail_script.h"
#include "frontend/setting_script.h"
#include "frontend_fixture.h"
#include "platform/core/application.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/text.h"
#include "scenes/menu_scenes.h"

namespace bl::test {
namespace {

// Escaping works on bytes, with lower-case hex digits: the two UTF-8 bytes of the accented e
// become %c3%a9. A space becomes %20 and not a plus sign, while a real plus becomes %2b, so the
// two stay distinct. Letters and the marks - _ . ~ * ( ) pass through unchanged.
TEST(MyEscapeURL, EscapesAsTheMailAppExpects) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"Hi there", "Hi%20there"},
      {"a+b", "a%2bb"},
      {"x/y", "x%2fy"},
      {"caf\xc3\xa9", "caf%c3%a9"},
      {"", ""},
      {"@&;:<>=?\"'/\\!#%+$,{}|^[]`",
       "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"line\nbreak\ttab", "line%0abreak%09tab"},
      {"keep-these_.~*()", "keep-these_.~*()"},
      {"  ", "%20%20"},
  };
  for (const auto& c : cases) EXPECT_EQ(SendMailScript::MyEscapeURL(c.text), c.escaped) << c.text;
}

class ContactAndBack : public FrontendTest {};

TEST_F(ContactAndBack, SendBuildsTheMailUriFromBothFields) {
  // The address comes from the environment, so the expected URIs do not depend on the machine's
  // own setting; the last argument overwrites a value already there.
  setenv("BRISKLANE_CONTACT_ADDRESS", "team@example.com", 1);
  GameObject& screen = engine->createObject("Contact");
  auto& mail = screen.addComponent<SendMailScript>();
  auto& subject = engine->createObject("Subject").addComponent<InputField>();
  auto& body = engine->createObject("Body").addComponent<InputField>();
  mail.subjectInputTxt = subject;
  mail.contentInputTxt = body;
  std::vector<std::string> opened;
  // Replacing the opener records each URI without starting a mail app. Returning true reports that
  // the request was taken.
  mail.opener = [&opened](const std::string& uri) {
    opened.push_back(uri);
    return true;
  };
  mail.SendEmail();
  subject.setText("Hi there");
  body.setText("2+2 / 4?");
  mail.SendEmail();
  // Only the script's reference is dropped. The field object still holds "Hi there", so the empty
  // subject in the third URI shows that the text is read through the reference at each send.
  mail.subjectInputTxt.reset();  // no subject field at all: an empty subject
  mail.SendEmail();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], "mailto:team@example.com?subject=&body=");
  EXPECT_EQ(opened[1], "mailto:team@example.com?subject=Hi%20there&body=2%2b2%20%2f%204%3f");
  EXPECT_EQ(opened[2], "mailto:team@example.com?subject=&body=2%2b2%20%2f%204%3f");
  unsetenv("BRISKLANE_CONTACT_ADDRESS");
  // With the variable removed, an address must still come back.
  EXPECT_EQ(frontend_config::contactAddress().find('@') != std::string::npos, true);
}

// On the real contact screen the note under the fields says what Send did.
TEST_F(ContactAndBack, SendSaysWhetherTheMailAppWasAskedToOpen) {
  sceneTable().setBuilder(2, [](Engine& e) { buildContactScene(e); });
  engine->loadSceneNow(2);
  step(2);
  GameObject* screen = nullptr;
  for (GameObject* o : engine->allObjects())
    if (o->getComponent<SendMailScript>()) screen = o;
  ASSERT_NE(screen, nullptr);
  auto& mail = *screen->getComponent<SendMailScript>();
  ASSERT_NE(mail.statusLabel.get(), nullptr);
  const std::string before = mail.statusLabel->text();
  // The third round repeats success after a failure, so a failure note that stayed on screen would
  // be caught. The text in `before` is read once, ahead of the loop, so each note is compared with
  // the screen's initial text and not with the previous round's.
  for (bool taken : {true, false, true}) {
    SCOPED_TRACE(taken);
    mail.opener = [taken](const std::string&) { return taken; };
    mail.SendEmail();
    const std::string said = mail.statusLabel->text();
    EXPECT_NE(said, before);
    EXPECT_EQ(said, taken ? std::string(SendMailScript::kSentText)
                          : SendMailScript::notSentText(frontend_config::contactAddress()));
    // The layout is checked inside the loop because the two notes differ in length and each has to
    // fit at both window sizes.
    for (glm::vec2 window : {glm::vec2(640, 360), glm::vec2(1280, 720)})
      for (const LayoutFault& f : checkLayout(window)) ADD_FAILURE() << window.x << " wide: " << describe(f);
  }
}

TEST_F(ContactAndBack, EscapeLeadsBackFromEveryScreen) {
  const struct {
    int screen;
    int backTo;
    void (*add)(GameObject&);
  } screens[] = {
      {1, 0, [](GameObject& o) { o.addComponent<GetTextFromServerScript>().options.url = ""; }},
      {2, 0, [](GameObject& o) { o.addComponent<SendMailScript>(); }},
      {3, 0, [](GameObject& o) { o.addComponent<SettingScript>(); }},
      {4, 5, [](GameObject& o) { o.addComponent<ChooseGameModeScript>(); }},
      {6, 5, [](GameObject& o) { o.addComponent<ChooseGroundScript>(); }},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    // The scene is loaded before the script's object is created, so the object belongs to the new
    // screen. The two steps that follow let the script run with the key up before the press
    // arrives.
    engine->loadSceneNow(s.screen);
    s.add(engine->createObject("Screen"));
    step(2);
    key(SDLK_ESCAPE, true);
    step();
    EXPECT_EQ(settle(), s.backTo);
    // The release needs a frame of its own; without it the next screen in the table would begin
    // with the key still held, and its press would not be a new one.
    key(SDLK_ESCAPE, false);
    step();
  }
}

TEST_F(ContactAndBack, AHeldBackKeyGoesBackOneScreenOnly) {
  // Escape on the ground-choice screen leads to the garage; the garage's own
  // back key must not take the same hold on to the main menu.
  sceneTable().setBuilder(5, [](Engine& e) { e.createObject("Garage").addComponent<SettingScript>(); });
  engine->loadSceneNow(6);
  engine->createObject("Screen").addComponent<ChooseGroundScript>();
  step(2);
  key(SDLK_ESCAPE, true);
  // Twenty frames, a third of a second, leave time for the garage to load and then run with the
  // key still down. Ending on 5 and not 0 shows that it ignored the old hold.
  step(20);
  EXPECT_EQ(engine->activeSceneIndex(), 5);
  key(SDLK_ESCAPE, false);
  step(2);
  key(SDLK_ESCAPE, true);
  step(3);
  EXPECT_EQ(settle(), 0) << "a new press on the garage goes on back";
  key(SDLK_ESCAPE, false);
}

TEST_F(ContactAndBack, BackKeyOnTheMainMenuQuitsOnlyOnAFreshPress) {
  // The step lets input take in this press before the menu exists, so by the time the menu script
  // first runs the key is held and not newly pressed.
  key(SDLK_ESCAPE, true);  // pressed on the screen before
  step();
  engine->loadSceneNow(0);
  engine->createObject("Menu").addComponent<MainMenuScript>();
  step(3);
  EXPECT_FALSE(Application::quitRequested()) << "a press made before this screen does not count";
  key(SDLK_ESCAPE, false);
  step();
  tap(SDLK_ESCAPE);
  EXPECT_TRUE(Application::quitRequested());
  // The quit request is kept by Application and not by this test's engine, so it is cleared by
  // hand to keep it from reaching later tests.
  Application::resetQuit();
}

}  // namespace
}  // namespace bl::test
