/*
 * Keeps one password in the platform's keychain under a fixed service and key. Reading, writing
 * and deleting each build a job on the stack, run it to completion and translate its error code,
 * so callers see plain blocking calls.
 */
#include "ui/KeychainCredentialStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace vantrel::ui {
namespace {

const QString kService = QStringLiteral("Vantrel");
const QString kKey = QStringLiteral("PromptReaderPassword");

// Runs a keychain job to its end; the store answers asynchronously.
void runToEnd(QKeychain::Job& job) {
    // The job lives on the caller's stack, so it must not delete itself when finished.
    job.setAutoDelete(false);
    // Without a secure store the job fails rather than saving the password in plain text.
    job.setInsecureFallback(false);
    job.setKey(kKey);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Other events of this thread are still handled while waiting, so callers can be re-entered.
    loop.exec();
}

std::string describe(const QKeychain::Job& job) {
    return QStringLiteral("The credential store is not available (%1).")
        .arg(job.errorString())
        .toStdString();
}

} // namespace

desk::CredentialStore::Reading KeychainCredentialStore::readPassword() {
    QKeychain::ReadPasswordJob job(kService);
    runToEnd(job);
    if (job.error() == QKeychain::NoError)
        return {job.textData().toStdString(), {}};
    // A missing entry is a normal result, told apart from a failure by its empty error text.
    if (job.error() == QKeychain::EntryNotFound)
        return {std::nullopt, {}};
    return {std::nullopt, describe(job)};
}

std::string KeychainCredentialStore::writePassword(const std::string& password) {
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(QString::fromStdString(password));
    runToEnd(job);
    return job.error() == QKeychain::NoError ? std::string() : describe(job);
}

std::string KeychainCredentialStore::deletePassword() {
    QKeychain::DeletePasswordJob job(kService);
    runToEnd(job);
    const bool done = job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    return done ? std::string() : describe(job);
}

} // namespace vantrel::ui
