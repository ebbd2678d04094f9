/*
 * Simulates an in-app payment queue as a single shared object whose behaviour is set by configure.
 * The configured outcome decides whether products are offered and which state every payment ends
 * in. addPayment numbers each transaction from a counter, records it as unfinished and returns it
 * at once. finishTransaction removes a transaction by its number, and reset empties the list and
 * restarts the numbering. The delayFrames value is only stored here, for callers to read.
 */
#include "host/PaymentQueue.h"

#include <algorithm>

namespace host {

PaymentQueue& PaymentQueue::shared()
{
    // Allocated once and never deleted, so the queue stays usable during static destruction.
    static PaymentQueue* s_queue = new PaymentQueue();
    return *s_queue;
}

void PaymentQueue::configure(const Config& config)
{
    m_config = config;
    // A zero is raised to one to keep the rule that an answer takes at least one frame.
    if (m_config.delayFrames == 0)
        m_config.delayFrames = 1;
}

void PaymentQueue::reset()
{
    m_lastNumber = 0;
    m_unfinished.clear();
}

void PaymentQueue::requestProducts(const std::vector<std::string>& identifiers, std::vector<Product>& products,
                                   std::vector<std::string>& invalid) const
{
    products.clear();
    invalid.clear();
    for (const std::string& identifier : identifiers) {
        // The stand-in store sells one pack of ten diamonds under any identifier of that name.
        const std::string pack = ".Store.10Diamonds";
        // "com.x.Store.10Diamonds" is sold, but ".Store.10Diamonds" alone is not, because the
        // identifier must be longer than the suffix. While payments are disabled, every identifier
        // is invalid.
        if (canMakePayments() && identifier.size() > pack.size() &&
            identifier.compare(identifier.size() - pack.size(), pack.size(), pack) == 0)
            products.push_back(Product{identifier, "10 Diamonds", "A pack of ten diamonds", "6.00"});
        else
            invalid.push_back(identifier);
    }
}

PaymentQueue::Transaction PaymentQueue::addPayment(const std::string& productIdentifier)
{
    Transaction transaction;
    // Numbering starts at 1 after reset, so 0 never names a transaction.
    transaction.number = ++m_lastNumber;
    transaction.productIdentifier = productIdentifier;
    switch (m_config.outcome) {
    case Outcome::Purchased:
        transaction.state = kPurchased;
        break;
    case Outcome::Restored:
        transaction.state = kRestored;
        break;
    case Outcome::Cancelled:
        transaction.state = kFailed;
        transaction.errorCode = kErrorPaymentCancelled;
        transaction.error = "The payment was cancelled.";
        break;
    case Outcome::Failed:
    // addPayment does not consult canMakePayments, so a disabled queue still records a failed
    // transaction with error code 0.
    case Outcome::Disabled:
        transaction.state = kFailed;
        transaction.errorCode = 0;
        transaction.error = "The payment could not be made.";
        break;
    }
    m_unfinished.push_back(transaction);
    return transaction;
}

void PaymentQueue::finishTransaction(int number)
{
    // A number that matches no transaction leaves the list unchanged.
    m_unfinished.erase(std::remove_if(m_unfinished.begin(), m_unfinished.end(),
                                      [number](const Transaction& t) { return t.number == number; }),
                       m_unfinished.end());
}

} // namespace host
