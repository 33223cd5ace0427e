#include "garage/car_purchase.h"

#include "shared/store_keys.h"
#include "platform/store/prefs.h"

namespace bl {

bool storePurchase(const std::string& carKey, int32_t incomeLeft, const std::function<void()>& betweenWrites) {
  Prefs::Transaction purchase;
  Prefs::setInt(carKey, 1);
  if (betweenWrites) betweenWrites();
  Prefs::setInt(keys::TotalScore, incomeLeft);
  return purchase.commit();
}

}  // namespace bl
