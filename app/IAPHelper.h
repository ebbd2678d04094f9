#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/PaymentQueue.h"

// Hears how a purchase ended. The first operation is told success only for a purchase
// the payment queue reports as purchased; the second tells each outcome apart.
class IAPHelperReceiver {
public:
    enum class Outcome { Purchased, Failed, Cancelled, Restored };

    virtual ~IAPHelperReceiver() {}
    virtual void purchaseFinished(bool success, int quantity) = 0;
    virtual void purchaseOutcome(Outcome, int /*quantity*/) {}
};

// An in-app purchase of the one product, the pack of ten diamonds, through the platform's
// payment queue (on the desktop, host::PaymentQueue). Answers arrive on the main thread.
class IAPHelper {
public:
    static constexpr const char* kTenDiamondsProduct = "org.orvandel.game.Store.10Diamonds";

    IAPHelper();
    ~IAPHelper();
    IAPHelper(const IAPHelper&) = delete;
    IAPHelper& operator=(const IAPHelper&) = delete;

    // Not owned.
    void addObserver(IAPHelperReceiver* receiver) { m_target = receiver; }
    void removeObserver() { m_target = nullptr; }

    // Kind 1 is the ten-diamond pack; without payments an alert says so and nothing is asked.
    void buy(int kind);
    void requestProductData(int kind);

    // The payment queue's answers.
    void productsRequestDidReceiveResponse(const std::vector<host::PaymentQueue::Product>& products,
                                           const std::vector<std::string>& invalid);
    void buyProduct(const host::PaymentQueue::Product& product);
    void paymentQueueUpdatedTransactions(const std::vector<host::PaymentQueue::Transaction>& transactions);

private:
    void completeTransaction(const host::PaymentQueue::Transaction& transaction);
    void restoreTransaction(const host::PaymentQueue::Transaction& transaction);
    void failedTransaction(const host::PaymentQueue::Transaction& transaction);
    void handleTransactionResult(bool success, const host::PaymentQueue::Transaction& transaction);
    void report(IAPHelperReceiver::Outcome outcome, const host::PaymentQueue::Transaction& transaction);

    IAPHelperReceiver* m_target = nullptr;
    // Answers still on their way find the helper gone by this token.
    std::shared_ptr<IAPHelper*> m_self;
};
