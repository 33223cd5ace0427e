#pragma once
/// The store side of a purchase: the bought car and its price off the income are
/// written in one store transaction, so no crash can leave a bought car with the
/// money kept, or the money gone with the car still locked. The price is taken
/// off what the file holds when the batch lands, so races another copy of the
/// game saved meanwhile are kept.
#include <cstdint>
#include <functional>
#include <string>

namespace bl {

/// Stores 1 under `carKey` and takes `price` off "totalScore", both or neither.
/// `betweenWrites` runs after the first write and before the second (tests kill
/// the process there). True when both are on disk; false when the file refused
/// them (the store then keeps both for the run and retries, or, closed under
/// the batch, kept neither: read the car's key to tell).
bool storePurchase(const std::string& carKey, int32_t price,
                   const std::function<void()>& betweenWrites = {});

}  // namespace bl
