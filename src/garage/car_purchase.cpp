#include "garage/car_purchase.h"

#include "frontend/store_keys.h"
#include "platform/store/prefs.h"

namespace bl {

// PLACEHOLDER until the store's transaction lands: two plain writes.
bool storePurchase(const std::string& carKey, int32_t incomeLeft,
                   const std::function<void()>& betweenWrites) {
  Prefs::setInt(carKey, 1);
  if (betweenWrites) betweenWrites();
  Prefs::setInt(keys::TotalScore, incomeLeft);
  return true;
}

}  // namespace bl
