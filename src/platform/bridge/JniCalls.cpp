// The JNI work behind the handles: class lookup, construction, choosing a method by name and
// argument kinds through reflection, calls, strings and Java exceptions turned into errors.
#include "platform/bridge/JniCalls.h"

#if STAGEHAND_HAVE_JNI

#include "platform/bridge/JniRuntime.h"
#include "platform/core/TextEncoding.h"

#include <mutex>

namespace Engine::JniCalls {

namespace {

// Carries out the bridge's Java operations on the JNI environment that JniRuntime gives for the
// calling thread. An operation opens a local frame, does its work inside it and turns Java
// exceptions into error text. A call lists the class's public methods through reflection, scores
// them against the arguments and invokes the best one with the JNI function for its return type.
// Objects that must outlive the frame go out as global references, which the caller has to delete.
// The reflection method IDs are shared by all threads and looked up once. Without JNI at build
// time, the same functions give fixed answers.
constexpr jint kStaticModifier = 0x0008; // java.lang.reflect.Modifier.STATIC

// Every local reference made during one operation goes when the operation ends.
class LocalFrame {
public:
    // PushLocalFrame returns 0 on success; on failure it leaves an OutOfMemoryError pending. The
    // 64 is the room asked for local references.
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(64) == 0) {}
    ~LocalFrame()
    {
        // Popping after a failed push would drop the caller's frame instead. The null argument
        // means that no local reference is carried out, so a result must be made global before
        // this runs.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    bool Ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// The reflection entry points, looked up once.
struct Reflection {
    // Method IDs are not local references, so they stay usable after the frame that was open
    // during their lookup is popped.
    jmethodID classGetMethods = nullptr;
    jmethodID classGetName = nullptr;
    jmethodID classIsPrimitive = nullptr;
    jmethodID methodGetName = nullptr;
    jmethodID methodGetParameterTypes = nullptr;
    jmethodID methodGetReturnType = nullptr;
    jmethodID methodGetModifiers = nullptr;
    jmethodID objectToString = nullptr;
    // Set once all lookups have succeeded; callers check it before using the IDs, which are null
    // until then.
    bool ok = false;
};

std::string StringText(JNIEnv* env, jstring text)
{
    // A null reference reads as the text "null", so a toString() that returns null still gives
    // printable text.
    if (!text) return "null";
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) return {};
    // The characters are not zero-terminated, so the length goes with them, and they are copied
    // before the release makes the pointer invalid.
    std::u16string units(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return Utf16ToUtf8(units);
}

// Java strings are made from UTF-16, since JNI's own UTF-8 is a modified one.
jstring NewString(JNIEnv* env, const std::string& text)
{
    std::u16string units = Utf8ToUtf16(text);
    // The length is counted in UTF-16 units, not bytes or characters: one character outside the
    // basic plane counts as 2.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Fills the shared table on the first call, while other threads wait in call_once. A failed lookup
// also uses up that one run, so ok then stays false for the rest of the process.
const Reflection& Reflect(JNIEnv* env)
{
    static Reflection reflection;
    static std::once_flag once;
    std::call_once(once, [env] {
        LocalFrame frame(env);
        jclass classClass = env->FindClass("java/lang/Class");
        jclass methodClass = env->FindClass("java/lang/reflect/Method");
        jclass objectClass = env->FindClass("java/lang/Object");
        if (!classClass || !methodClass || !objectClass) {
            // Cleared here so that the failed lookup does not stay pending and disturb the
            // caller's next JNI call.
            env->ExceptionClear();
            return;
        }
        Reflection r;
        r.classGetMethods = env->GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
        r.classGetName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
        r.classIsPrimitive = env->GetMethodID(classClass, "isPrimitive", "()Z");
        r.methodGetName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
        r.methodGetParameterTypes = env->GetMethodID(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
        r.methodGetReturnType = env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
        r.methodGetModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
        r.objectToString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return;
        }
        r.ok = true;
        // Copied over as a whole after the checks, so a partly filled table is not published.
        reflection = r;
    });
    return reflection;
}

// The pending Java exception as an error text (and cleared), or "" when none is pending.
std::string TakeException(JNIEnv* env)
{
    if (!env->ExceptionCheck()) return {};
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before toString is called, because JNI does not allow Java methods to be called
    // while an exception is pending. The thrown object stays reachable through its local
    // reference.
    env->ExceptionClear();
    std::string text = "Java exception";
    // Reflect clears its own exceptions without calling back here, so this cannot re-enter its
    // one-time setup.
    const Reflection& r = Reflect(env);
    if (thrown && r.ok) {
        // Gives, for example, "Java exception: java.lang.IllegalStateException: closed". If
        // toString itself throws, the plain prefix remains, so the text is non-empty whenever an
        // exception was pending; callers test for exactly that.
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, r.objectToString));
        if (env->ExceptionCheck()) env->ExceptionClear();
        else text += ": " + StringText(env, description);
    }
    return text;
}

std::string ClassName(JNIEnv* env, const Reflection& r, jclass type)
{
    // Class.getName gives "java.lang.String" for a class, "int" for a primitive and "[I" for an
    // int array. Fit and the return type checks compare against these spellings.
    auto name = static_cast<jstring>(env->CallObjectMethod(type, r.classGetName));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "?";
    }
    return StringText(env, name);
}

jclass FindLocalClass(JNIEnv* env, const std::string& className, std::string& error)
{
    std::string slashed = className;
    // JNI's FindClass wants slashes: "com.example.Sdk" becomes "com/example/Sdk". A nested class
    // needs its binary name, with "$" before the inner part.
    for (char& c : slashed)
        if (c == '.') c = '/';
    jclass type = env->FindClass(slashed.c_str());
    if (!type) {
        // A failed lookup leaves an exception pending; taking it clears it and supplies the
        // reason. A null return therefore comes with error filled in.
        std::string why = TakeException(env);
        error = "Java class " + className + " not found" + (why.empty() ? "" : " (" + why + ")");
    }
    return type;
}

std::string KindName(const JavaArg& arg)
{
    switch (arg.GetKind()) {
    case JavaArg::Kind::String: return "String";
    case JavaArg::Kind::Int: return "int";
    case JavaArg::Kind::Null: return "null";
    }
    return "?";
}

// How well a parameter type takes an argument: 0 not at all, higher is closer.
int Fit(const JavaArg& arg, const std::string& parameterType, bool primitive)
{
    switch (arg.GetKind()) {
    case JavaArg::Kind::String:
        // With overloads for String and Object, a string scores 3 against 1, so the String one is
        // preferred.
        if (parameterType == "java.lang.String") return 3;
        if (parameterType == "java.lang.CharSequence") return 2;
        return parameterType == "java.lang.Object" ? 1 : 0;
    case JavaArg::Kind::Int:
        if (parameterType == "int") return 3;
        // An int may widen to long but is not boxed, so a parameter of type Integer or Object does
        // not take it.
        return parameterType == "long" ? 2 : 0;
    // Null fits all object types equally, so it does not help to tell overloads apart.
    case JavaArg::Kind::Null: return primitive ? 0 : 1;
    }
    return 0;
}

// The method that Choose settled on; a null id means that nothing matched. The parameter types
// tell Call whether an int argument has to be stored as a long, and the return type picks the JNI
// call function.
struct Chosen {
    jmethodID id = nullptr;
    std::vector<std::string> parameterTypes;
    std::string returnType;
};

// Goes through the public methods, inherited ones included, and keeps the highest score among
// those with the right name, static-ness and argument count. The Reflection passed in must be ok.
JavaResult<Chosen> Choose(JNIEnv* env, const Reflection& r, jclass type, bool isStatic, const std::string& method,
                          const std::vector<JavaArg>& args)
{
    auto methods = static_cast<jobjectArray>(env->CallObjectMethod(type, r.classGetMethods));
    if (std::string why = TakeException(env); !why.empty() || !methods)
        return JavaResult<Chosen>::Failure("cannot list the methods of " + ClassName(env, r, type) + ": " + why);

    Chosen best;
    int bestScore = 0;
    const jsize count = env->GetArrayLength(methods);
    for (jsize i = 0; i < count; ++i) {
        // A frame per candidate keeps a class with hundreds of methods from piling up local
        // references. What is kept in best is a method ID and plain strings, which outlive the
        // frame.
        LocalFrame frame(env);
        jobject candidate = env->GetObjectArrayElement(methods, i);
        if (StringText(env, static_cast<jstring>(env->CallObjectMethod(candidate, r.methodGetName))) != method)
            continue;
        const bool candidateStatic = (env->CallIntMethod(candidate, r.methodGetModifiers) & kStaticModifier) != 0;
        if (candidateStatic != isStatic) continue;
        auto parameters = static_cast<jobjectArray>(env->CallObjectMethod(candidate, r.methodGetParameterTypes));
        if (!parameters || env->GetArrayLength(parameters) != static_cast<jsize>(args.size())) continue;

        // Starts at 1 so that a match without arguments still beats bestScore 0. For ("a", 5), a
        // (String, long) method scores 1+3+2 = 6 and an (Object, int) one 1+1+3 = 5, so the first
        // wins. One argument that does not fit sets the score to 0 and ends the loop.
        int score = 1;
        std::vector<std::string> names;
        for (size_t k = 0; k < args.size() && score > 0; ++k) {
            auto parameter = static_cast<jclass>(env->GetObjectArrayElement(parameters, static_cast<jsize>(k)));
            const bool primitive = env->CallBooleanMethod(parameter, r.classIsPrimitive) == JNI_TRUE;
            names.push_back(ClassName(env, r, parameter));
            const int fit = Fit(args[k], names.back(), primitive);
            score = fit == 0 ? 0 : score + fit;
        }
        // Drops misfits, whose score is 0, and on a tie keeps the candidate listed first.
        if (score <= bestScore) continue;
        auto returned = static_cast<jclass>(env->CallObjectMethod(candidate, r.methodGetReturnType));
        best.id = env->FromReflectedMethod(candidate);
        best.parameterTypes = std::move(names);
        best.returnType = ClassName(env, r, returned);
        bestScore = score;
    }
    if (std::string why = TakeException(env); !why.empty()) return JavaResult<Chosen>::Failure(why);
    // The message shows the argument kinds, as in "no public static method com.example.Sdk.open
    // taking (String, int)".
    if (!best.id) {
        std::string shape;
        for (const JavaArg& arg : args) shape += (shape.empty() ? "" : ", ") + KindName(arg);
        return JavaResult<Chosen>::Failure("no public " + std::string(isStatic ? "static " : "") + "method " +
                                           ClassName(env, r, type) + "." + method + " taking (" + shape + ")");
    }
    return JavaResult<Chosen>::Success(std::move(best));
}

// Looks the class up on the thread's JNI environment inside a local frame of its own and gives
// both to use; the frame's local references go when use returns.
template <class Use>
JavaResult<void*> WithClass(const std::string& className, Use use)
{
    std::string error;
    JNIEnv* env = JniRuntime::Env(error);
    if (!env) return JavaResult<void*>::Failure(error);
    LocalFrame frame(env);
    jclass type = FindLocalClass(env, className, error);
    if (!type) return JavaResult<void*>::Failure(error);
    // The frame is popped once use has returned, so a reference in its result must already be
    // global.
    return use(env, type);
}

bool IsPrimitiveName(const std::string& name)
{
    // The names Class.getName gives the primitive types; void is missing here, and Call tests for
    // it separately.
    return name == "boolean" || name == "byte" || name == "char" || name == "short" || name == "int" ||
           name == "long" || name == "float" || name == "double";
}

} // namespace

bool Configure(JavaBridgeOptions options) { return JniRuntime::Configure(std::move(options)); }
JavaResult<void> Start() { return JniRuntime::Start(); }
std::string UnavailableDetail() { return JniRuntime::UnavailableDetail(); }

JavaResult<void*> FindClass(const std::string& className)
{
    // The local class reference goes with the frame; the global one lives on and belongs to the
    // caller.
    return WithClass(className,
                     [](JNIEnv* env, jclass type) { return JavaResult<void*>::Success(env->NewGlobalRef(type)); });
}

JavaResult<void*> Construct(const std::string& className)
{
    return WithClass(className, [&](JNIEnv* env, jclass type) {
        // JNI's name and signature for a constructor that takes no arguments.
        jmethodID constructor = env->GetMethodID(type, "<init>", "()V");
        if (!constructor) {
            // Called to clear the pending NoSuchMethodError; its text is dropped in favour of the
            // message below.
            TakeException(env);
            return JavaResult<void*>::Failure("Java class " + className +
                                              " has no public constructor without arguments");
        }
        jobject made = env->NewObject(type, constructor);
        // Catches an exception thrown by the constructor as well as a class that cannot be
        // instantiated, such as an abstract one.
        if (std::string why = TakeException(env); !why.empty() || !made)
            return JavaResult<void*>::Failure("constructing " + className + " failed: " + why);
        return JavaResult<void*>::Success(env->NewGlobalRef(made));
    });
}

// Runs one Java method. The target is the class itself for a static call and the object otherwise.
// Under Want::Object a non-null result comes back as a global reference that the caller must
// delete.
JavaResult<CallOutcome> Call(void* target, bool isStatic, const std::string& method, const std::vector<JavaArg>& args,
                             Want want)
{
    if (!target) return JavaResult<CallOutcome>::Failure("call of " + method + " on a null Java handle");
    std::string error;
    JNIEnv* env = JniRuntime::Env(error);
    if (!env) return JavaResult<CallOutcome>::Failure(error);
    const Reflection& r = Reflect(env);
    if (!r.ok) return JavaResult<CallOutcome>::Failure("Java reflection is not available");
    LocalFrame frame(env);
    if (!frame.Ok()) return JavaResult<CallOutcome>::Failure(TakeException(env));

    auto object = static_cast<jobject>(target);
    // For a static call GetObjectClass would give java.lang.Class, whose methods are not the ones
    // wanted.
    jclass type = isStatic ? static_cast<jclass>(object) : env->GetObjectClass(object);
    auto chosen = Choose(env, r, type, isStatic, method, args);
    if (!chosen) return JavaResult<CallOutcome>::Failure(chosen.Error());
    const Chosen& c = chosen.Value();
    const std::string where = ClassName(env, r, type) + "." + method;
    // Tested before the invocation, so a method of the wrong return type is refused without having
    // run. A boxed java.lang.Boolean is refused as well.
    if (want == Want::Bool && c.returnType != "boolean")
        return JavaResult<CallOutcome>::Failure(where + " returns " + c.returnType + ", not boolean");
    if (want == Want::Object && (c.returnType == "void" || IsPrimitiveName(c.returnType)))
        return JavaResult<CallOutcome>::Failure(where + " returns " + c.returnType + ", not an object");

    std::vector<jvalue> values(args.size());
    for (size_t k = 0; k < args.size(); ++k) {
        switch (args[k].GetKind()) {
        // The new string is a local reference, which the frame keeps alive until the call is over.
        case JavaArg::Kind::String: values[k].l = NewString(env, args[k].Text()); break;
        case JavaArg::Kind::Int:
            // A jvalue is a union and Java reads all 64 bits of a long parameter, so the number
            // has to go in through j, which also extends the sign: -1 stays -1.
            if (c.parameterTypes[k] == "long") values[k].j = args[k].Number();
            else values[k].i = args[k].Number();
            break;
        case JavaArg::Kind::Null: values[k].l = nullptr; break;
        }
    }

    CallOutcome outcome;
    const jvalue* v = values.data();
    const std::string& rt = c.returnType;
    auto cls = static_cast<jclass>(object);
    // JNI has a separate call function for each kind of return type, and it must match the method.
    // The numeric and char results are dropped, but the method still runs.
    if (rt == "void") {
        if (isStatic) env->CallStaticVoidMethodA(cls, c.id, v);
        else env->CallVoidMethodA(object, c.id, v);
    } else if (rt == "boolean") {
        outcome.boolean = (isStatic ? env->CallStaticBooleanMethodA(cls, c.id, v)
                                    : env->CallBooleanMethodA(object, c.id, v)) == JNI_TRUE;
    } else if (rt == "byte") {
        isStatic ? env->CallStaticByteMethodA(cls, c.id, v) : env->CallByteMethodA(object, c.id, v);
    } else if (rt == "char") {
        isStatic ? env->CallStaticCharMethodA(cls, c.id, v) : env->CallCharMethodA(object, c.id, v);
    } else if (rt == "short") {
        isStatic ? env->CallStaticShortMethodA(cls, c.id, v) : env->CallShortMethodA(object, c.id, v);
    } else if (rt == "int") {
        isStatic ? env->CallStaticIntMethodA(cls, c.id, v) : env->CallIntMethodA(object, c.id, v);
    } else if (rt == "long") {
        isStatic ? env->CallStaticLongMethodA(cls, c.id, v) : env->CallLongMethodA(object, c.id, v);
    } else if (rt == "float") {
        isStatic ? env->CallStaticFloatMethodA(cls, c.id, v) : env->CallFloatMethodA(object, c.id, v);
    } else if (rt == "double") {
        isStatic ? env->CallStaticDoubleMethodA(cls, c.id, v) : env->CallDoubleMethodA(object, c.id, v);
    } else {
        // Reached for classes, interfaces and arrays, since void and the primitive types are
        // handled above.
        jobject returned = isStatic ? env->CallStaticObjectMethodA(cls, c.id, v)
                                    : env->CallObjectMethodA(object, c.id, v);
        // Made global just when the caller wants the object; otherwise nobody would delete the
        // reference. A Java null makes no reference.
        if (returned && !env->ExceptionCheck() && want == Want::Object) outcome.object = env->NewGlobalRef(returned);
    }
    // After a Java exception the returned value means nothing, so this check comes before success
    // is reported.
    if (std::string why = TakeException(env); !why.empty()) {
        if (outcome.object) env->DeleteGlobalRef(static_cast<jobject>(outcome.object));
        return JavaResult<CallOutcome>::Failure(where + " threw " + why);
    }
    return JavaResult<CallOutcome>::Success(outcome);
}

JavaResult<std::string> ToText(void* object)
{
    if (!object) return JavaResult<std::string>::Failure("toString of a null Java handle");
    std::string error;
    JNIEnv* env = JniRuntime::Env(error);
    if (!env) return JavaResult<std::string>::Failure(error);
    const Reflection& r = Reflect(env);
    if (!r.ok) return JavaResult<std::string>::Failure("Java reflection is not available");
    LocalFrame frame(env);
    // The ID comes from java.lang.Object, but the call is virtual and so runs the object's own
    // override.
    auto text = static_cast<jstring>(env->CallObjectMethod(static_cast<jobject>(object), r.objectToString));
    if (std::string why = TakeException(env); !why.empty())
        return JavaResult<std::string>::Failure("toString threw " + why);
    return JavaResult<std::string>::Success(StringText(env, text));
}

void DeleteGlobal(void* ref)
{
    // Moved-from and released handles arrive here with null; they return before an environment is
    // asked for.
    if (!ref) return;
    // The lambda captures nothing; the reference reaches it as its second argument.
    JniRuntime::WithTemporaryEnv([](JNIEnv* env, void* global) { env->DeleteGlobalRef(static_cast<jobject>(global)); },
                                 ref);
}

} // namespace Engine::JniCalls

#else // no JNI headers at build time: no Java on this build's platform

namespace Engine::JniCalls {

// Accepts the options and drops them, as there is no virtual machine to start with them.
bool Configure(JavaBridgeOptions) { return true; }
// JavaBridge::IsAvailable turns this failure into false.
JavaResult<void> Start() { return JavaResult<void>::Failure(kNoJavaBridge); }
std::string UnavailableDetail() { return "built without JNI"; }
JavaResult<void*> FindClass(const std::string&) { return JavaResult<void*>::Failure(kNoJavaBridge); }
JavaResult<void*> Construct(const std::string&) { return JavaResult<void*>::Failure(kNoJavaBridge); }
JavaResult<CallOutcome> Call(void*, bool, const std::string&, const std::vector<JavaArg>&, Want)
{
    return JavaResult<CallOutcome>::Failure(kNoJavaBridge);
}
JavaResult<std::string> ToText(void*) { return JavaResult<std::string>::Failure(kNoJavaBridge); }
// Nothing to give back, since the functions above hand out no references in this build.
void DeleteGlobal(void*) {}

} // namespace Engine::JniCalls

#endif
