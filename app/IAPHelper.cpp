/*
 * Runs one in-app purchase as a chain of steps, each answer from the payment queue coming back on
 * the main queue after the configured delay. buy checks that payments are allowed,
 * requestProductData asks for the product, productsRequestDidReceiveResponse buys the ten-diamond
 * product it finds, buyProduct adds the payment, and paymentQueueUpdatedTransactions hands each
 * transaction to its purchased, failed or restored step. Each of these steps finishes the
 * transaction with the queue before the observer hears of it. Posted answers carry m_self rather
 * than this, so an answer that arrives after the helper is destroyed does nothing.
 */
#include "IAPHelper.h"

#include "MainQueue.h"
#include "UI/AlertControl.h"
#include "platform/CCCommon.h"

using cc::CCLog;

namespace {

host::PaymentQueue& queue() { return host::PaymentQueue::shared(); }

} // namespace

IAPHelper::IAPHelper() : m_self(std::make_shared<IAPHelper*>(this)) {}

// Pending answers keep the token alive through their copies, so clearing the pointer here is what
// makes them skip a helper that is gone.
IAPHelper::~IAPHelper() { *m_self = nullptr; }

void IAPHelper::buy(int kind)
{
    if (queue().canMakePayments()) {
        requestProductData(kind);
        return;
    }
    AlertControl::showAlert("警告\n设备不支持或未允许程序内购买", AlertControl::ControlTypeConfirm,
                            cc::kCCTextAlignmentCenter);
}

// Any kind but 1 asks for an empty list of identifiers, so no product is asked for, though the
// answer is still posted and logged.
void IAPHelper::requestProductData(int kind)
{
    std::vector<std::string> identifiers;
    if (kind == 1)
        identifiers.push_back(kTenDiamondsProduct);
    std::vector<host::PaymentQueue::Product> products;
    std::vector<std::string> invalid;
    queue().requestProducts(identifiers, products, invalid);
    // The lambda copies the token, not this, so on delivery it can tell whether the helper still
    // exists.
    std::shared_ptr<IAPHelper*> self = m_self;
    postOnMainQueue(queue().config().delayFrames, [self, products, invalid] {
        if (*self)
            (*self)->productsRequestDidReceiveResponse(products, invalid);
    });
}

void IAPHelper::productsRequestDidReceiveResponse(const std::vector<host::PaymentQueue::Product>& products,
                                                  const std::vector<std::string>& invalid)
{
    CCLog("----------收到产品反馈信息----------");
    for (const std::string& identifier : invalid)
        CCLog("产品ID: %s", identifier.c_str());
    CCLog("产品付费数量: %d", static_cast<int>(products.size()));
    for (const host::PaymentQueue::Product& product : products) {
        CCLog("product info");
        CCLog("SKProduct 描述信息%s", product.description.c_str());
        CCLog("产品标题 %s", product.title.c_str());
        CCLog("产品描述信息: %s", product.description.c_str());
        CCLog("价格: %s", product.price.c_str());
        CCLog("Product id: %s", product.identifier.c_str());
        // Only the ten-diamond product is bought; any other product in the answer is only logged.
        if (product.identifier == kTenDiamondsProduct)
            buyProduct(product);
    }
}

void IAPHelper::buyProduct(const host::PaymentQueue::Product& product)
{
    CCLog("Buying %s...", product.identifier.c_str());
    // The transaction and its state come back from this call, but reach
    // paymentQueueUpdatedTransactions only through the posted lambda, delayFrames later.
    const host::PaymentQueue::Transaction transaction = queue().addPayment(product.identifier);
    std::shared_ptr<IAPHelper*> self = m_self;
    postOnMainQueue(queue().config().delayFrames, [self, transaction] {
        if (*self)
            (*self)->paymentQueueUpdatedTransactions({transaction});
    });
}

void IAPHelper::paymentQueueUpdatedTransactions(const std::vector<host::PaymentQueue::Transaction>& transactions)
{
    for (const host::PaymentQueue::Transaction& transaction : transactions) {
        switch (transaction.state) {
        case host::PaymentQueue::kPurchased:
            completeTransaction(transaction);
            break;
        case host::PaymentQueue::kFailed:
            failedTransaction(transaction);
            break;
        case host::PaymentQueue::kRestored:
            restoreTransaction(transaction);
            break;
        // Any other state is ignored: no transaction is finished and the observer hears nothing.
        default:
            break;
        }
    }
}

void IAPHelper::completeTransaction(const host::PaymentQueue::Transaction& transaction)
{
    CCLog("completeTransaction...");
    queue().finishTransaction(transaction.number);
    handleTransactionResult(true, transaction);
    report(IAPHelperReceiver::Outcome::Purchased, transaction);
}

void IAPHelper::restoreTransaction(const host::PaymentQueue::Transaction& transaction)
{
    CCLog("restoreTransaction...");
    queue().finishTransaction(transaction.number);
    // Not a new purchase, so not a success; but the receiver hears of it.
    report(IAPHelperReceiver::Outcome::Restored, transaction);
}

void IAPHelper::failedTransaction(const host::PaymentQueue::Transaction& transaction)
{
    CCLog("failedTransaction...");
    // A cancelled payment is told apart by its error code: its error text is not logged and the
    // observer gets Cancelled instead of Failed, while purchaseFinished gets false either way.
    const bool cancelled = transaction.errorCode == host::PaymentQueue::kErrorPaymentCancelled;
    if (!cancelled)
        CCLog("Transaction error: %s", transaction.error.c_str());
    queue().finishTransaction(transaction.number);
    handleTransactionResult(false, transaction);
    report(cancelled ? IAPHelperReceiver::Outcome::Cancelled : IAPHelperReceiver::Outcome::Failed, transaction);
}

void IAPHelper::handleTransactionResult(bool success, const host::PaymentQueue::Transaction& transaction)
{
    // With no observer, or a transaction for another product, the result is dropped; the quantity
    // is always 1.
    if (m_target && transaction.productIdentifier == kTenDiamondsProduct)
        m_target->purchaseFinished(success, 1);
}

void IAPHelper::report(IAPHelperReceiver::Outcome outcome, const host::PaymentQueue::Transaction& transaction)
{
    if (m_target && transaction.productIdentifier == kTenDiamondsProduct)
        m_target->purchaseOutcome(outcome, 1);
}
