import { useEffect, useRef, useState } from "react";

export type BackendAnswer<T> = { status: "loading" } | { status: "answered"; value: T } | { status: "failed" };

/**
 * Calls the back end once when the component mounts and follows the call's
 * outcome. An answer arriving after unmount is dropped; a missing bridge
 * counts as a failure.
 */
export function useBackendAnswer<T>(call: () => Promise<T>): BackendAnswer<T> {
  const [answer, setAnswer] = useState<BackendAnswer<T>>({ status: "loading" });
  // Once per mount: callers pass a new closure on every render.
  const firstCall = useRef(call);
  useEffect(() => {
    let mounted = true;
    const settle = (outcome: BackendAnswer<T>) => {
      if (mounted) setAnswer(outcome);
    };
    const fail = () => settle({ status: "failed" });
    try {
      firstCall.current().then((value) => settle({ status: "answered", value }), fail);
    } catch {
      fail();
    }
    return () => {
      mounted = false;
    };
  }, []);
  return answer;
}
