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

/** A call's promise, with its outcome noted as soon as it settles. */
export type FollowedAnswer<T> = { readonly promise: Promise<T>; outcome: BackendAnswer<T> };

export function followAnswer<T>(promise: Promise<T>): FollowedAnswer<T> {
  const followed: FollowedAnswer<T> = { promise, outcome: { status: "loading" } };
  promise.then(
    (value) => void (followed.outcome = { status: "answered", value }),
    () => void (followed.outcome = { status: "failed" }),
  );
  return followed;
}

/**
 * Follows an answer asked for before the component mounted. One that has
 * already come shows in the first render, so a screen whose data arrived
 * during its transition draws once, not twice.
 */
export function useFollowedAnswer<T>(followed: FollowedAnswer<T>): BackendAnswer<T> {
  const [answer, setAnswer] = useState(followed.outcome);
  useEffect(() => {
    if (followed.outcome.status !== "loading") return;
    let mounted = true;
    followed.promise.then(
      (value) => mounted && setAnswer({ status: "answered", value }),
      () => mounted && setAnswer({ status: "failed" }),
    );
    return () => {
      mounted = false;
    };
  }, [followed]);
  return answer;
}
