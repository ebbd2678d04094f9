#pragma once

// A certificate authority and a server certificate it signed, made on the spot for a
// server on this machine: the tests' loopback server and the stand-in game server use it
// for their TLS option, and a client trusts the authority's certificate as an extra CA.

#include <string>
#include <vector>

namespace loopbacktls {

struct Certificates {
    std::string caPem;           // the authority's certificate
    std::string certificatePem;  // the server's certificate
    std::string keyPem;          // the server's private key
};

// The server certificate names the DNS names and, when asked, the address 127.0.0.1; both
// are valid from an hour ago for the given number of days. Throws std::runtime_error when
// OpenSSL refuses a step.
Certificates make(const std::vector<std::string>& dnsNames, bool loopbackAddress, int validDays = 7);

} // namespace loopbacktls
