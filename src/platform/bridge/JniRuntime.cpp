// The process's Java virtual machine: joined if the process already has one, else started once
// through the invocation interface of a libjvm opened at run time. It is never destroyed, since
// a virtual machine cannot be created twice in one process.
#if STAGEHAND_HAVE_JNI

#include "platform/bridge/JniRuntime.h"

#include "platform/bridge/JvmLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace Engine::JniRuntime {

namespace {

using CreateJavaVmFn = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVmsFn = jint (*)(JavaVM**, jsize, jsize*);

struct State {
    std::mutex lock;
    JavaBridgeOptions options;
    JavaVM* vm = nullptr;
    bool tried = false;
    std::string error;
    std::string detail;
};

// Leaked on purpose: handles released from static destructors still find it.
State& Shared()
{
    static State* state = new State();
    return *state;
}

// Detaches a thread that the bridge attached, when the thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

JavaVM* JoinExisting(GetCreatedJavaVmsFn getCreated)
{
    if (!getCreated) return nullptr;
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (getCreated(&vm, 1, &count) == JNI_OK && count > 0) return vm;
    return nullptr;
}

JavaResult<void> StartLocked(State& s)
{
    if (s.vm) return JavaResult<void>::Success();
    if (s.tried) return JavaResult<void>::Failure(s.error);
    s.tried = true;

    // a process that already runs Java (an app that loaded the engine) has its virtual machine
    if (JavaVM* vm = JoinExisting(
            reinterpret_cast<GetCreatedJavaVmsFn>(dlsym(RTLD_DEFAULT, "JNI_GetCreatedJavaVMs")))) {
        s.vm = vm;
        return JavaResult<void>::Success();
    }

    std::vector<std::string> candidates = s.options.jvmLibraryCandidates;
    if (candidates.empty()) candidates = JavaBridge::DefaultJvmLibraryCandidates();
    auto library = OpenJvmLibrary(candidates, &s.detail);
    if (!library) {
        s.error = library.Error();
        return JavaResult<void>::Failure(s.error);
    }
    if (JavaVM* vm = JoinExisting(reinterpret_cast<GetCreatedJavaVmsFn>(library.Value().getCreatedJavaVms))) {
        s.vm = vm;
        return JavaResult<void>::Success();
    }

    std::vector<std::string> texts;
    if (!s.options.classPath.empty()) texts.push_back("-Djava.class.path=" + s.options.classPath);
    // the host owns SIGINT, SIGTERM and SIGQUIT; the virtual machine must not take them
    texts.push_back("-Xrs");
    for (const std::string& option : s.options.vmOptions) texts.push_back(option);
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        options[i].optionString = texts[i].data();
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    auto create = reinterpret_cast<CreateJavaVmFn>(library.Value().createJavaVm);
    jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK || !vm) {
        s.detail = library.Value().path + ": JNI_CreateJavaVM failed with " + std::to_string(rc);
        s.error = kNoJavaBridge;
        return JavaResult<void>::Failure(s.error);
    }
    s.vm = vm;
    // the creating thread is attached; detach it with the others when it ends
    t_attached.vm = vm;
    return JavaResult<void>::Success();
}

} // namespace

bool Configure(JavaBridgeOptions options)
{
    State& s = Shared();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.vm) return false;
    s.options = std::move(options);
    // a new configuration may find what the last one did not
    s.tried = false;
    s.error.clear();
    s.detail.clear();
    return true;
}

JavaResult<void> Start()
{
    State& s = Shared();
    std::lock_guard<std::mutex> guard(s.lock);
    return StartLocked(s);
}

std::string UnavailableDetail()
{
    State& s = Shared();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.vm ? std::string() : s.detail;
}

JNIEnv* Env(std::string& error)
{
    auto started = Start();
    if (!started) {
        error = started.Error();
        return nullptr;
    }
    JavaVM* vm = Shared().vm;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        t_attached.vm = vm;
        return env;
    }
    error = "the Java virtual machine refused this thread";
    return nullptr;
}

void WithTemporaryEnv(void (*work)(JNIEnv*, void*), void* context)
{
    State& s = Shared();
    JavaVM* vm = nullptr;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        vm = s.vm;
    }
    if (!vm) return;
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) {
        work(env, context);
    } else if (rc == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        work(env, context);
        vm->DetachCurrentThread();
    }
}

} // namespace Engine::JniRuntime

#endif // STAGEHAND_HAVE_JNI
