#include "platform/net/net_system.h"

#include <memory>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/net/http_client.h"

namespace bl {

namespace {

class NetPoll final : public EngineSystem {
 public:
  void lateFrame() override { HttpClient::shared().poll(); }
};

// Hangs the poll on a hidden root kept across scene loads, so it leaves the
// engine's system list when the engine is torn down.
class NetPollAnchor final : public Component {
 public:
  Engine* engine = nullptr;
  std::unique_ptr<NetPoll> poll;

 protected:
  void onDestroy() override {
    if (engine && poll) engine->removeSystem(poll.get());
    poll.reset();
  }
};

constexpr const char* kAnchorName = "NetSystem";

}  // namespace

bool NetSystem::installed(Engine& engine) {
  for (GameObject* o : engine.allObjects())
    if (o->name() == kAnchorName && o->getComponent<NetPollAnchor>()) return true;
  return false;
}

void NetSystem::install(Engine& engine) {
  if (installed(engine)) return;
  GameObject& root = engine.createObject(kAnchorName);
  engine.dontDestroyOnLoad(root);
  auto& anchor = root.addComponent<NetPollAnchor>();
  anchor.engine = &engine;
  anchor.poll = std::make_unique<NetPoll>();
  engine.addSystem(anchor.poll.get());
}

}  // namespace bl
