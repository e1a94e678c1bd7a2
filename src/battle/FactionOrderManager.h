// A faction's production queues. Only the mech orders' announcements that the
// faction follows for its supply so far.
#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"

class FactionOrderManager : public engine::Component {
 public:
  class MechOrder {
   public:
    /// Supply the mech will take; reserved while the order is queued.
    int supply = 0;
  };

  engine::Event<MechOrder*> onMechOrderAdded;
  engine::Event<MechOrder*> onMechOrderCompleted;
  engine::Event<MechOrder*> onMechOrderCanceled;
};
