/*
 * Hands sequence calls to the engine of the behaviour's object, with the behaviour as owner, so it
 * must already be attached to an object.
 */
#include "behaviour.h"

#include "engine.h"
#include "object.h"

namespace bl {

Behaviour::~Behaviour() = default;

SequenceId Behaviour::startSequence(Sequence sequence) {
  return gameObject().engine().startSequence(*this, std::move(sequence));
}
void Behaviour::stopSequence(SequenceId id) { gameObject().engine().stopSequence(*this, id); }
void Behaviour::stopAllSequences() { gameObject().engine().stopAllSequences(*this); }
int Behaviour::runningSequenceCount() const { return gameObject().engine().runningSequenceCount(*this); }

}  // namespace bl
