// A transport that answers from a script, for the post queue's tests. Each request it
// opens takes the next scripted answer (the default one when the script has run out) and
// gives it at its first Idle: a reply (events initiated, resource found, downloading,
// data, completed), an error, or nothing ever. It keeps what it was asked and is locked,
// so a test may read it while a worker runs.
#pragma once

#include "online/CZorPostTransport.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct ScriptedAnswer
{
    enum Kind
    {
        kReply,
        kError,
        kSilent,
        kRefuseOpen, // Open returns null
    };
    Kind kind;
    std::string reply;
    HttpError error;

    static ScriptedAnswer Reply(const std::string& text) { return {kReply, text, kHttpErrorNone}; }
    static ScriptedAnswer Error(HttpError error = kHttpErrorNone) { return {kError, "", error}; }
    static ScriptedAnswer Silent() { return {kSilent, "", kHttpErrorNone}; }
};

struct ScriptedOpen
{
    std::string url;
    std::string host;
    std::string method;
    std::string header;
    std::string body;
    DWORD dwReplyLimit;
    int nTimeoutSeconds;
    int64_t nTime;
    bool bClosed;
};

class CScriptedTransport : public CZorPostTransport
{
public:
    // The seconds clock that stamps each open (may be null).
    explicit CScriptedTransport(int64_t (*pfnNow)() = nullptr) : m_pfnNow(pfnNow) {}

    void SetDefault(const ScriptedAnswer& answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_default = answer;
    }
    void Push(const ScriptedAnswer& answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_script.push_back(answer);
    }
    // Runs at every Idle before the answer (on the caller's thread).
    void OnIdle(std::function<void()> fn) { m_onIdle = std::move(fn); }

    std::vector<ScriptedOpen> Opens()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_opens;
    }
    size_t OpenCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_opens.size();
    }
    int OpenTransfers()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int nOpen = 0;
        for (const ScriptedOpen& open : m_opens)
            nOpen += open.bClosed ? 0 : 1;
        return nOpen;
    }

    void* Open(const char* pszUrl, const char* pszMethod, const char* pszHeader, const BYTE* pBody, DWORD dwBodyLength,
               DWORD dwReplyLimit, int nTimeoutSeconds, CZorPostEventSink* pSink) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ScriptedAnswer answer = m_default;
        if (!m_script.empty())
        {
            answer = m_script.front();
            m_script.pop_front();
        }
        if (answer.kind == ScriptedAnswer::kRefuseOpen)
            return nullptr;
        std::string url = pszUrl;
        size_t nHostStart = url.find("://") + 3;
        ScriptedOpen open = {url,
                             url.substr(nHostStart, url.find('/', nHostStart) - nHostStart),
                             pszMethod,
                             pszHeader,
                             std::string((const char*)pBody, dwBodyLength),
                             dwReplyLimit,
                             nTimeoutSeconds,
                             m_pfnNow ? m_pfnNow() : 0,
                             false};
        m_opens.push_back(open);
        m_transfers.push_back({m_opens.size() - 1, answer, pSink, false});
        return (void*)m_opens.size();
    }

    void Idle(void* hTransfer) override
    {
        if (m_onIdle)
            m_onIdle();
        CZorPostEventSink* pSink;
        ScriptedAnswer answer = ScriptedAnswer::Silent();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            Transfer& transfer = m_transfers[(size_t)hTransfer - 1];
            if (transfer.bAnswered || transfer.answer.kind == ScriptedAnswer::kSilent)
                return;
            transfer.bAnswered = true;
            pSink = transfer.pSink;
            answer = transfer.answer;
        }
        if (answer.kind == ScriptedAnswer::kError)
        {
            pSink->OnPostEvent(kPostEventError, answer.error, nullptr, 0);
            return;
        }
        if (answer.kind != ScriptedAnswer::kReply)
            return;
        pSink->OnPostEvent(kPostEventInitiated, 0, nullptr, 0);
        pSink->OnPostEvent(kPostEventResourceFound, (int64_t)answer.reply.size(), nullptr, 0);
        pSink->OnPostEvent(kPostEventDownloading, 0, nullptr, 0);
        pSink->OnPostEvent(kPostEventData, 0, (const BYTE*)answer.reply.data(), (DWORD)answer.reply.size());
        pSink->OnPostEvent(kPostEventCompleted, 0, nullptr, 0);
    }

    void Close(void* hTransfer) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_opens[(size_t)hTransfer - 1].bClosed = true;
    }

private:
    struct Transfer
    {
        size_t nOpen;
        ScriptedAnswer answer;
        CZorPostEventSink* pSink;
        bool bAnswered;
    };

    int64_t (*m_pfnNow)();
    std::mutex m_mutex;
    ScriptedAnswer m_default = ScriptedAnswer::Silent();
    std::deque<ScriptedAnswer> m_script;
    std::vector<ScriptedOpen> m_opens;
    std::vector<Transfer> m_transfers;
    std::function<void()> m_onIdle;
};
