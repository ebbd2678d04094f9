#pragma once

#include <string>
#include <vector>

namespace host {

// The desktop's stand-in for the platform's in-app payment queue: products are known
// when payments are enabled, and every payment ends as the settings say. Every call
// answers at once; moving answers to a later frame is the caller's business. Main thread.
class PaymentQueue {
public:
    enum class Outcome { Disabled, Purchased, Failed, Cancelled, Restored };
    // Transaction states as the payment queue numbers them.
    enum State { kPurchasing = 0, kPurchased = 1, kFailed = 2, kRestored = 3 };
    // The error code of a payment the player cancelled.
    static constexpr int kErrorPaymentCancelled = 2;

    struct Config {
        Outcome outcome = Outcome::Disabled;
        // Frames before an answer reaches the game (at least 1).
        unsigned int delayFrames = 1;
    };

    struct Product {
        std::string identifier;
        std::string title;
        std::string description;
        std::string price;
    };

    struct Transaction {
        int number = 0;
        std::string productIdentifier;
        int state = kPurchasing;
        int errorCode = 0;
        std::string error;
    };

    static PaymentQueue& shared();

    void configure(const Config& config);
    const Config& config() const { return m_config; }
    void reset();

    bool canMakePayments() const { return m_config.outcome != Outcome::Disabled; }
    // The products among the identifiers that the store sells, and those it does not.
    void requestProducts(const std::vector<std::string>& identifiers, std::vector<Product>& products,
                         std::vector<std::string>& invalid) const;
    // Pays for a product: the transaction in the state the payment ended in.
    Transaction addPayment(const std::string& productIdentifier);
    void finishTransaction(int number);
    // Transactions paid for and not yet finished.
    const std::vector<Transaction>& unfinished() const { return m_unfinished; }

private:
    Config m_config;
    int m_lastNumber = 0;
    std::vector<Transaction> m_unfinished;
};

} // namespace host
