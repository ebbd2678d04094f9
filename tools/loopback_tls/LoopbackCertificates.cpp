/*
 * Generates a throwaway P-256 certificate authority and a server certificate it signs, and returns
 * both certificates and the server's private key as PEM text. make builds the authority first,
 * because the server certificate's issuer name, authority key identifier and signature all come
 * from it. makeCertificate fills version, serial, validity, subject, issuer and extensions, then
 * signs last, since any change after signing would leave the signature stale. KeyHolder objects
 * own each key and certificate until make returns or throws, and pemOf turns either one into PEM
 * through a memory BIO.
 */
#include "LoopbackCertificates.h"

#include <stdexcept>
#include <utility>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace loopbacktls {
namespace {

// Freeing in the destructor means a throw partway through makeCertificate leaks nothing; both free
// calls accept null, so a half-filled holder is fine.
struct KeyHolder {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    ~KeyHolder()
    {
        EVP_PKEY_free(key);
        X509_free(certificate);
    }
};

bool addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The issuer goes into the context so that "keyid:always" can read the authority's subject key
    // identifier; a self-signed certificate is passed as its own issuer.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    // The certificate keeps its own copy of the extension, so this one is freed whether or not
    // adding it succeeded.
    const bool ok = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return ok;
}

void makeCertificate(KeyHolder& made, const char* commonName, long serial, const KeyHolder* issuer, int validDays,
                     const std::vector<std::pair<int, std::string>>& extensions)
{
    made.key = EVP_EC_gen("P-256");
    made.certificate = X509_new();
    if (!made.key || !made.certificate)
        throw std::runtime_error("key generation failed");
    X509* certificate = made.certificate;
    // Version value 2 means X.509 v3, the version that can carry extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Starting an hour back keeps a freshly made certificate valid on a clock that runs slightly
    // behind.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    // The cast to long comes before the multiplication so large day counts do not overflow int; 7
    // days gives 604800 seconds.
    X509_gmtime_adj(X509_getm_notAfter(certificate), static_cast<long>(validDays) * 24 * 3600);
    X509_set_pubkey(certificate, made.key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // With no issuer the certificate names itself as issuer and is signed with its own key.
    X509* issuerCertificate = issuer ? issuer->certificate : certificate;
    X509_set_issuer_name(certificate, X509_get_subject_name(issuerCertificate));
    for (const auto& extension : extensions)
        if (!addExtension(certificate, issuerCertificate, extension.first, extension.second.c_str()))
            throw std::runtime_error("certificate extension refused");
    if (!X509_sign(certificate, issuer ? issuer->key : made.key, EVP_sha256()))
        throw std::runtime_error("signing failed");
}

std::string pemOf(X509* certificate, EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    if (certificate)
        PEM_write_bio_X509(bio, certificate);
    else
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    // The data pointer refers to the BIO's own buffer, so it is copied into the string before
    // BIO_free.
    long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

} // namespace

Certificates make(const std::vector<std::string>& dnsNames, bool loopbackAddress, int validDays)
{
    KeyHolder authority;
    makeCertificate(authority, "Loopback Test CA", 1, nullptr, validDays,
                    {{NID_basic_constraints, "critical,CA:TRUE"},
                     {NID_key_usage, "critical,keyCertSign,cRLSign"},
                     {NID_subject_key_identifier, "hash"}});
    std::string names;
    for (const std::string& dns : dnsNames)
        names += (names.empty() ? "DNS:" : ",DNS:") + dns;
    if (loopbackAddress)
        names += names.empty() ? "IP:127.0.0.1" : ",IP:127.0.0.1";
    KeyHolder server;
    makeCertificate(server, dnsNames.empty() ? "127.0.0.1" : dnsNames[0].c_str(), 2, &authority, validDays,
                    {{NID_basic_constraints, "critical,CA:FALSE"},
                     {NID_key_usage, "critical,digitalSignature"},
                     {NID_ext_key_usage, "serverAuth"},
                     {NID_subject_alt_name, names},
                     {NID_authority_key_identifier, "keyid:always"}});
    Certificates made;
    made.caPem = pemOf(authority.certificate, nullptr);
    made.certificatePem = pemOf(server.certificate, nullptr);
    made.keyPem = pemOf(nullptr, server.key);
    return made;
}

} // namespace loopbacktls
