import { useEffect, useState } from "react";

export type BackendAnswer<T> = { status: "loading" } | { status: "answered"; value: T } | { status: "failed" };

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
 * during its transition draws once, not twice. An answer arriving after
 * unmount is dropped.
 */
export function useFollowedAnswer<T>(followed: FollowedAnswer<T>): BackendAnswer<T> {
  const [answer, setAnswer] = useState(followed.outcome);
  useEffect(() => {
    let mounted = true;
    // followAnswer's own handlers ran first: the outcome is already noted.
    const show = () => mounted && setAnswer(followed.outcome);
    // It may have come between the first render and this effect.
    if (followed.outcome.status !== "loading") show();
    else followed.promise.then(show, show);
    return () => {
      mounted = false;
    };
  }, [followed]);
  return answer;
}

/**
 * Calls the back end once when the component mounts and follows the call's
 * outcome; a missing bridge counts as a failure.
 */
export function useBackendAnswer<T>(call: () => Promise<T>): BackendAnswer<T> {
  // Once per mount: callers pass a new closure on every render.
  const [followed] = useState(() => followAnswer(call()));
  return useFollowedAnswer(followed);
}
