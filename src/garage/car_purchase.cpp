/*
 * Writes the car and its price inside one transaction, whose commit result tells the caller
 * whether both reached the disk.
 */
#include "garage/car_purchase.h"

#include "shared/store_keys.h"
#include "platform/store/prefs.h"

namespace bl {

bool storePurchase(const std::string& carKey, int32_t price, const std::function<void()>& betweenWrites) {
  Prefs::Transaction purchase;
  Prefs::setInt(carKey, 1);
  if (betweenWrites) betweenWrites();
  // Widened to 64 bits before the minus, so the negation cannot overflow.
  Prefs::addInt(keys::TotalScore, -int64_t{price});
  return purchase.commit();
}

}  // namespace bl
