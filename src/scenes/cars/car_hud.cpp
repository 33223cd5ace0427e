/*
 * Lays out the driver's touch controls under the canvas and wires each button to the component
 * that acts on it. Held buttons pair a pointer-down with a pointer-up handler, while the camera
 * and nitro buttons act on a click. Handlers capture a Ref and test it on each event, so one whose
 * target is gone does nothing.
 */
#include "scenes/cars/car_hud.h"

#include "scenes/palette.h"
#include "sounds/game_clips.h"
#include "platform/audio/audio_source.h"
#include "icons/game_icons.h"
#include "platform/ui/ui_builders.h"

namespace bl {

CarHud buildCarHud(GameObject& canvas, GameObject& carsBodiesChangeObject, CameraModeControl& cameras) {
  CarHud hud;

  GameObject& brakes = makeUiObject(canvas, "BrakeControls", UiLayout::fill());
  auto& touch = brakes.addComponent<BrakeTouch>();
  touch.CarsBodiesChangeObject = carsBodiesChangeObject;
  Ref<BrakeTouch> touchRef(touch);

  // Offsets run inward from the corner: this button spans x 36 to 206, leaving 24 pixels before
  // the back button at 230.
  Button& brake = makeButton(brakes, "BrakeButton", UiLayout::corner({0, 0}, {36, 36}, {170, 170}), "",
                             icons::Brake, palette::kHudButton);
  brake.onPointerDown += [touchRef] {
    if (auto* t = touchRef.get()) t->BtnBrakeTouchClicked();
  };
  brake.onPointerUp += [touchRef] {
    if (auto* t = touchRef.get()) t->brakeBtnRelease();
  };
  Button& back = makeButton(brakes, "BackButton", UiLayout::corner({0, 0}, {230, 36}, {150, 150}), "",
                            icons::Back, palette::kHudButton);
  back.onPointerDown += [touchRef] {
    if (auto* t = touchRef.get()) t->BtnBackTouchClicked();
  };
  back.onPointerUp += [touchRef] {
    if (auto* t = touchRef.get()) t->BtnBackTouchReleased();
  };
  brakes.setActive(false);  // shown once my car exists

  Ref<CameraModeControl> camRef(cameras);
  Button& camera = makeButton(canvas, "CameraButton", UiLayout::corner({1, 1}, {36, 120}, {140, 140}), "",
                              icons::Camera, palette::kHudButton);
  camera.onClick += [camRef] {
    if (auto* c = camRef.get()) c->clickOnVideoCam();
  };

  GameObject& nitroObject = makeUiObject(canvas, "NitroObject",
                                         UiLayout::corner({1, 0}, {36, 230}, {160, 230}));
  auto& boostSound = nitroObject.addComponent<AudioSource>(clip(ClipId::Nitro), false, false);
  boostSound.setVolume(0.9f);
  auto& nitro = nitroObject.addComponent<NitroMyCarScript>();
  makePanel(nitroObject, "NitroNumPanel", UiLayout::fill(), palette::kHudPanel, 20.0f);
  // The panel is child 0 because nothing else has been parented to nitroObject yet; a child added
  // earlier would be picked up instead.
  GameObject* panel = nitroObject.child(0);
  Text& count = makeLabel(*panel, "NitroNumText", UiLayout::corner({0.5f, 1}, {0, 12}, {140, 56}), "0", 44.0f,
                          {1.0f, 0.85f, 0.3f, 1.0f});
  count.bold = true;
  Button& boost = makeButton(*panel, "NitroButton", UiLayout::corner({0.5f, 0}, {0, 12}, {140, 140}), "",
                             icons::Nitro, palette::kHudNitro);
  Ref<NitroMyCarScript> nitroRef(nitro);
  boost.onClick += [nitroRef] {
    if (auto* n = nitroRef.get()) n->NitroButtonClick();
  };
  nitro.nitroNumPanel = panel;
  nitro.nitroNumText = count;
  // The panel and its parent are switched off separately, so activating nitroObject alone still
  // leaves the count and button hidden.
  panel->setActive(false);
  nitroObject.setActive(false);

  // These are plain pointers into the canvas's objects; the struct owns nothing and must not
  // outlive them.
  hud.brakeControls = &brakes;
  hud.brakeTouch = &touch;
  hud.brakeButton = &brake;
  hud.backButton = &back;
  hud.cameraButton = &camera;
  hud.nitroObject = &nitroObject;
  hud.nitro = &nitro;
  hud.nitroButton = &boost;
  return hud;
}

}  // namespace bl
